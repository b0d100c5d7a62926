// The four filter sections: which boxes feed each one and which labels show its results.
#pragma once

#include "calc/value_format.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace crossover {

enum class SectionId { HighPass, MidLowPass, MidHighPass, LowPass };

// Capacitors are held and shown in nanofarads.
inline constexpr double FaradsPerNanofarad = 1e-9;

enum class ComponentKind {
    CapacitorChosen, // the box holds nanofarads; the results are resistances in ohms
    ResistorChosen,  // the box holds kilohms; the results are capacitances in nanofarads
};

// Which reading the validity test wants positive and which one whole and non-zero.
enum class ValidityTest {
    PositiveComponentWholeFrequency,
    PositiveFrequencyWholeComponent, // the LowPass section tests its boxes the other way round
};

enum class OutputValue { Unit, Doubled };

struct OutputLabel {
    std::string_view label;
    OutputValue value;
};

// Every section has four cells' worth of outputs: a, b, c and d.
inline constexpr std::size_t OutputsPerSection = 4;

struct FilterSection {
    SectionId id;
    std::string_view frequencyBox;
    std::string_view componentBox;
    ComponentKind kind;
    ValidityTest test;
    std::string_view echoLabel;
    std::array<OutputLabel, OutputsPerSection> outputs; // a, b, c, d

    [[nodiscard]] constexpr DisplayPattern echoPattern() const {
        return kind == ComponentKind::CapacitorChosen ? CapacitorPattern : ResistorPattern;
    }
    [[nodiscard]] constexpr DisplayPattern outputPattern() const {
        return kind == ComponentKind::CapacitorChosen ? ResistorPattern : CapacitorPattern;
    }
};

// In a high-pass cell Ra (capacitor junction to output) takes the unit value and Rb
// (non-inverting input to ground) the doubled one; in a low-pass cell Ca (resistor junction to
// output) takes the doubled value and Cb (non-inverting input to ground) the unit one.
inline constexpr auto SectionTable = std::to_array<FilterSection>({
    {SectionId::HighPass,
     "Texte5",
     "Texte1",
     ComponentKind::CapacitorChosen,
     ValidityTest::PositiveComponentWholeFrequency,
     "Etiquette5",
     {{{"Etiquette6", OutputValue::Unit},
       {"Etiquette7", OutputValue::Doubled},
       {"Etiquette11", OutputValue::Unit},
       {"Etiquette12", OutputValue::Doubled}}}},
    {SectionId::MidLowPass,
     "Texte6",
     "Texte3",
     ComponentKind::ResistorChosen,
     ValidityTest::PositiveComponentWholeFrequency,
     "Etiquette31",
     {{{"Etiquette32", OutputValue::Doubled},
       {"Etiquette33", OutputValue::Unit},
       {"Etiquette34", OutputValue::Doubled},
       {"Etiquette35", OutputValue::Unit}}}},
    {SectionId::MidHighPass,
     "Texte7",
     "Texte2",
     ComponentKind::CapacitorChosen,
     ValidityTest::PositiveComponentWholeFrequency,
     "Etiquette36",
     {{{"Etiquette37", OutputValue::Unit},
       {"Etiquette38", OutputValue::Doubled},
       {"Etiquette39", OutputValue::Unit},
       {"Etiquette40", OutputValue::Doubled}}}},
    {SectionId::LowPass,
     "Texte8",
     "Texte4",
     ComponentKind::ResistorChosen,
     ValidityTest::PositiveFrequencyWholeComponent,
     "Etiquette41",
     {{{"Etiquette42", OutputValue::Doubled},
       {"Etiquette43", OutputValue::Unit},
       {"Etiquette44", OutputValue::Doubled},
       {"Etiquette45", OutputValue::Unit}}}},
});

[[nodiscard]] constexpr const FilterSection& sectionOf(SectionId id) {
    for (const auto& section : SectionTable) {
        if (section.id == id) {
            return section;
        }
    }
    return SectionTable.front(); // unreachable: every id has a row
}

} // namespace crossover
