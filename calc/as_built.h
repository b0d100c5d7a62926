// How a section behaves when it is built with standard parts instead of its ideal values: each
// cell's corner frequency and Q, the section's -6 dB point and its gain at the design frequency,
// and how far the sum of a crossover pair strays from flat. This is the physics of the circuit,
// with the full-precision pi, not the design equation the labels show.
#pragma once

#include "calc/section_calculator.h"
#include "calc/standard_values.h"

#include <array>
#include <optional>

namespace crossover {

// One unity-gain Sallen-Key cell.
struct CellResponse {
    double f0; // hertz
    double q;
};

// Two equal capacitors C in series, Ra from their junction to the output, Rb from the plus input
// to ground: f0 = 1 / (2 pi C sqrt(Ra Rb)), Q = sqrt(Rb / Ra) / 2. Farads and ohms.
[[nodiscard]] CellResponse highPassCell(double capacitor, double ra, double rb);
// Two equal resistors R in series, Ca from their junction to the output, Cb from the plus input
// to ground: f0 = 1 / (2 pi R sqrt(Ca Cb)), Q = sqrt(Ca / Cb) / 2. Ohms and farads.
[[nodiscard]] CellResponse lowPassCell(double resistor, double ca, double cb);

enum class FilterKind { HighPass, LowPass };

[[nodiscard]] constexpr FilterKind filterKind(SectionId section) {
    return sectionOf(section).highPass() ? FilterKind::HighPass : FilterKind::LowPass;
}

// A section is two identical cells in cascade. Its -6.02 dB frequency is one cell's -3.01 dB
// point: f0 sqrt((a + sqrt(a^2 + 4)) / 2) for a high-pass, f0 sqrt((-a + sqrt(a^2 + 4)) / 2)
// for a low-pass, with a = 1/Q^2 - 2.
[[nodiscard]] double sectionHalfGainFrequency(FilterKind kind, const CellResponse& cell);
// The section's gain in dB at a frequency in hertz (both cells).
[[nodiscard]] double sectionGainDb(FilterKind kind, const CellResponse& cell, double frequency);

// The two ways to buy the parts, the same for every section.
enum class PartsChoice {
    Fine,   // E96 resistors, E24 capacitors
    Coarse, // E24 resistors, E12 capacitors
};
inline constexpr std::array AllPartsChoices{PartsChoice::Fine, PartsChoice::Coarse};

struct ChoiceSeries {
    Series resistors;
    Series capacitors;
};
[[nodiscard]] constexpr ChoiceSeries seriesOf(PartsChoice choice) {
    return choice == PartsChoice::Fine ? ChoiceSeries{Series::E96, Series::E24}
                                       : ChoiceSeries{Series::E24, Series::E12};
}
// The series a section's computed parts come from: resistors for a high-pass section (the user
// chooses its capacitors), capacitors for a low-pass one.
[[nodiscard]] Series computedSeries(SectionId section, PartsChoice choice);

// A section as built: its computed parts replaced by their nearest standard values, the typed
// component kept as typed.
struct BuiltSection {
    StandardValue unit;    // the part that takes the unit value (Ra, Rc or Cb, Cd), its own unit
    StandardValue doubled; // the part that takes the doubled value (Rb, Rd or Ca, Cc)
    CellResponse cell;
    double halfGainFrequency; // the section's -6.02 dB point, hertz
    double gainAtDesignDb;    // the section's gain at the design frequency
};

// Nothing when a part has no standard value (zero, negative or absurd values) or the design
// frequency is not positive. Values as SectionDesign holds them: nanofarads and ohms.
[[nodiscard]] std::optional<BuiltSection>
buildSection(SectionId section, const SectionDesign& design, PartsChoice choice);

// The crossover pairs: HighPass with MidLowPass (the upper crossover), MidHighPass with LowPass
// (the lower one). Each section's partner.
[[nodiscard]] constexpr SectionId pairPartner(SectionId section) {
    return sectionOf(section).partner;
}

struct SumPeak {
    double deviationDb; // signed: the summed magnitude's largest deviation from 0 dB
    double frequency;   // hertz, where it is
};

// The largest deviation of |H_hp + H_lp| (each section two cells in cascade) from 0 dB between a
// tenth of the lower and ten times the higher of the two frequencies given; a hump is positive, a
// dip negative. Both NaN when a frequency is not positive and finite.
[[nodiscard]] SumPeak pairPeak(const CellResponse& highPass, const CellResponse& lowPass,
                               double highPassFrequency, double lowPassFrequency);

} // namespace crossover
