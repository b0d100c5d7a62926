// The four filter sections: what each one's typed component is, how its boxes are tested, and the
// parts its results are the values of.
#pragma once

#include "calc/value_format.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace crossover {

enum class SectionId { HighPass, MidLowPass, MidHighPass, LowPass };

// Capacitors are held and shown in nanofarads.
inline constexpr double FaradsPerNanofarad = 1e-9;

// The typed components the main window advises, in the box's unit (nanofarads or kilohms), both
// included: the instruction lines say so, and the best component is chosen from them.
inline constexpr double AdvisedLowest = 4.7;
inline constexpr double AdvisedHighest = 10.0;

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
    OutputValue value;
    std::string_view part; // the schematic's name of the part: "Ra1"
};

// Every section has four cells' worth of outputs: a, b, c and d.
inline constexpr std::size_t OutputsPerSection = 4;
// A section's values: the echo of the chosen component in slot 0, then a, b, c, d.
inline constexpr std::size_t LabelsPerSection = OutputsPerSection + 1;
inline constexpr std::size_t EchoSlot = 0;

struct FilterSection {
    SectionId id;
    std::string_view name; // as the frequency box's caption names it: "Mid-LowPass"
    ComponentKind kind;
    ValidityTest test;
    std::string_view componentPart; // the schematic's name of the typed component: "C1"
    std::array<OutputLabel, OutputsPerSection> outputs; // a, b, c, d
    SectionId partner;           // the section it crosses over with: its pair's other half
    std::string_view nodePrefix; // its internal nodes' names in the netlist start with this: "hp"

    // A section whose user chooses the capacitors is a high-pass one and computes resistors.
    [[nodiscard]] constexpr bool highPass() const { return kind == ComponentKind::CapacitorChosen; }

    // The schematic's name of the part whose value a slot holds.
    [[nodiscard]] constexpr std::string_view partIn(std::size_t slot) const {
        return slot == EchoSlot ? componentPart : outputs[slot - 1].part;
    }
    // Whether the part in a slot is a resistor: the typed component of a low-pass section, or a
    // computed part of a high-pass one.
    [[nodiscard]] constexpr bool resistorIn(std::size_t slot) const {
        return (slot == EchoSlot) != highPass();
    }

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
     "HighPass",
     ComponentKind::CapacitorChosen,
     ValidityTest::PositiveComponentWholeFrequency,
     "C1",
     {{{OutputValue::Unit, "Ra1"},
       {OutputValue::Doubled, "Rb1"},
       {OutputValue::Unit, "Rc1"},
       {OutputValue::Doubled, "Rd1"}}},
     SectionId::MidLowPass,
     "hp"},
    {SectionId::MidLowPass,
     "Mid-LowPass",
     ComponentKind::ResistorChosen,
     ValidityTest::PositiveComponentWholeFrequency,
     "R1",
     {{{OutputValue::Doubled, "Ca1"},
       {OutputValue::Unit, "Cb1"},
       {OutputValue::Doubled, "Cc1"},
       {OutputValue::Unit, "Cd1"}}},
     SectionId::HighPass,
     "mlp"},
    {SectionId::MidHighPass,
     "Mid-HighPass",
     ComponentKind::CapacitorChosen,
     ValidityTest::PositiveComponentWholeFrequency,
     "C2",
     {{{OutputValue::Unit, "Ra2"},
       {OutputValue::Doubled, "Rb2"},
       {OutputValue::Unit, "Rc2"},
       {OutputValue::Doubled, "Rd2"}}},
     SectionId::LowPass,
     "mhp"},
    {SectionId::LowPass,
     "LowPass",
     ComponentKind::ResistorChosen,
     ValidityTest::PositiveFrequencyWholeComponent,
     "R2",
     {{{OutputValue::Doubled, "Ca2"},
       {OutputValue::Unit, "Cb2"},
       {OutputValue::Doubled, "Cc2"},
       {OutputValue::Unit, "Cd2"}}},
     SectionId::MidHighPass,
     "lp"},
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
