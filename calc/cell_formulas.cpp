#include "calc/cell_formulas.h"

#include "calc/units.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace crossover {
namespace {

constexpr double Pi = std::numbers::pi;

// A ratio of powers in decibels, and one of amplitudes (the square root of a power ratio).
double powerDecibels(double powerRatio) {
    return units::DecibelsPerBel * std::log10(powerRatio);
}
double amplitudeDecibels(double amplitudeRatio) {
    return powerDecibels(amplitudeRatio * amplitudeRatio);
}

// At s = j f / f0 one cell's denominator is 1 - x^2 + j x / Q, with x = f / f0; the high-pass
// numerator is s^2 = -x^2, the low-pass one 1.
std::complex<double> cellDenominator(const CellResponse& cell, double x) {
    return {1.0 - x * x, x / cell.q};
}

} // namespace

CellResponse highPassCell(double capacitor, double ra, double rb) {
    return {1.0 / (2.0 * Pi * capacitor * std::sqrt(ra * rb)), std::sqrt(rb / ra) / 2.0};
}

CellResponse lowPassCell(double resistor, double ca, double cb) {
    return {1.0 / (2.0 * Pi * resistor * std::sqrt(ca * cb)), std::sqrt(ca / cb) / 2.0};
}

double sectionHalfGainFrequency(FilterKind kind, const CellResponse& cell) {
    const double a = 1.0 / (cell.q * cell.q) - 2.0;
    const double signedA = kind == FilterKind::HighPass ? a : -a;
    return cell.f0 * std::sqrt((signedA + std::sqrt(a * a + 4.0)) / 2.0);
}

double sectionGainDb(FilterKind kind, const CellResponse& cell, double frequency) {
    // Two cells in cascade: the section's amplitude ratio is one cell's power ratio.
    const double x = frequency / cell.f0;
    const double numerator = kind == FilterKind::HighPass ? x * x : 1.0;
    return amplitudeDecibels(numerator * numerator / std::norm(cellDenominator(cell, x)));
}

} // namespace crossover
