// The closed forms of one unity-gain Sallen-Key cell and of a section of two: each cell's corner
// frequency and Q from its parts, the section's -6 dB point and its gain at a frequency. This is
// the physics of the circuit, with the full-precision pi, not the design equation the labels show.
#pragma once

#include "calc/section_table.h"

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

// The crossover pairs: HighPass with MidLowPass (the upper crossover), MidHighPass with LowPass
// (the lower one). Each section's partner.
[[nodiscard]] constexpr SectionId pairPartner(SectionId section) {
    return sectionOf(section).partner;
}

} // namespace crossover
