// What the window says about buying the parts: the tooltips of the value labels, the section
// notes on the echo labels, and the parts list the clipboard takes. Numbers use the locale given,
// as the labels do.
#pragma once

#include "calc/as_built.h"
#include "calc/section_calculator.h"

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pellix {

enum class Quantity {
    Resistance,  // in ohms
    Capacitance, // in nanofarads
};

// A value in ohms or nanofarads with an SI prefix and the unit's symbol: "22.6 kΩ", "470 pF".
[[nodiscard]] QString withPrefix(double value, Quantity quantity, const QLocale& locale);

// One value label as the notes see it.
struct PartOnLabel {
    QString name;  // "Ra1"
    QString shown; // the label's text, "22507.908"
    float value;   // the number behind it
    Quantity quantity;
    QString exactAs; // for a doubled part: the unit part two of which make it exactly; else empty
};

// "Ra1 = 22507.908 Ω", then the nearest value in each series the part is bought from, then, for
// a doubled part, how two of its unit part make it exactly.
[[nodiscard]] QString partNote(const PartOnLabel& part, const QLocale& locale);

// A section as built with each choice of parts ("E96 resistors: f0 … Hz, Q …, -6 dB at … Hz,
// … dB at … Hz"), and, when the pair's other section has results, the summed pair's peak for
// each choice.
[[nodiscard]] QString sectionNote(crossover::SectionId section,
                                  const crossover::SectionDesign& design,
                                  const std::optional<crossover::SectionDesign>& partner,
                                  const QLocale& locale);

// The labels of a section: the echo label of the chosen component, then a, b, c and d.
inline constexpr std::size_t LabelsPerSection = crossover::OutputsPerSection + 1;

// A section with results, as the parts list takes it.
struct ListedSection {
    QString name; // "HighPass"
    crossover::SectionDesign design;
    std::array<PartOnLabel, LabelsPerSection> parts; // the chosen component, then a, b, c and d
};

struct PartsList {
    QString text; // tab-separated columns, a line per row
    QString html; // the same as a table
};

[[nodiscard]] PartsList partsList(const std::vector<ListedSection>& sections,
                                  const QLocale& locale);

} // namespace pellix
