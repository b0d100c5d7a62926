#include "calc/as_built.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace crossover {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double DecibelsPerBel = 10.0;

// A ratio of powers in decibels, and one of amplitudes (the square root of a power ratio).
double powerDecibels(double powerRatio) {
    return DecibelsPerBel * std::log10(powerRatio);
}
double amplitudeDecibels(double amplitudeRatio) {
    return powerDecibels(amplitudeRatio * amplitudeRatio);
}

// At s = j f / f0 one cell's denominator is 1 - x^2 + j x / Q, with x = f / f0; the high-pass
// numerator is s^2 = -x^2, the low-pass one 1.
std::complex<double> cellDenominator(const CellResponse& cell, double x) {
    return {1.0 - x * x, x / cell.q};
}

// A section's transfer function at a frequency: one cell's, squared.
std::complex<double> sectionTransfer(FilterKind kind, const CellResponse& cell, double frequency) {
    const double x = frequency / cell.f0;
    const double numerator = kind == FilterKind::HighPass ? -x * x : 1.0;
    const std::complex<double> denominator = cellDenominator(cell, x);
    // 1 / d as conj(d) / |d|^2: no general complex division needed.
    const std::complex<double> one = numerator * std::conj(denominator) / std::norm(denominator);
    return one * one;
}

// How far the pair's sum strays from 0 dB at a frequency, in dB.
double sumDeviationDb(const CellResponse& highPass, const CellResponse& lowPass, double frequency) {
    const auto sum = sectionTransfer(FilterKind::HighPass, highPass, frequency) +
                     sectionTransfer(FilterKind::LowPass, lowPass, frequency);
    return powerDecibels(std::norm(sum));
}

// The scan runs a decade below the lower frequency to a decade above the higher one, with this
// many points per decade (at most MaxScanPoints in all, for absurdly far-apart frequencies); the
// best point is then refined by golden-section search between its neighbours down to a bracket
// of RefinedBracket in ln f (a ratio of about 1 + 1e-6).
constexpr double ScanMargin = 10.0;
constexpr double ScanPointsPerDecade = 48.0;
constexpr double MaxScanPoints = 2000.0;
constexpr double RefinedBracket = 1e-6;
constexpr double InverseGoldenRatio = 1.0 / std::numbers::phi;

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

Series computedSeries(SectionId section, PartsChoice choice) {
    const ChoiceSeries series = seriesOf(choice);
    return filterKind(section) == FilterKind::HighPass ? series.resistors : series.capacitors;
}

std::optional<BuiltSection> buildSection(SectionId section, const SectionDesign& design,
                                         PartsChoice choice) {
    const double component = asTyped(design.component);
    if (!(component > 0.0) || !std::isfinite(component) || !(design.frequency > 0.0) ||
        !std::isfinite(design.frequency)) {
        return std::nullopt;
    }
    const Series series = computedSeries(section, choice);
    const auto unit = nearestStandardValue(static_cast<double>(design.unit), series);
    const auto doubled = nearestStandardValue(static_cast<double>(design.doubled), series);
    if (!unit || !doubled) {
        return std::nullopt;
    }

    // High-pass: the typed capacitors, Ra the unit and Rb the doubled resistor. Low-pass: the
    // typed resistors, Ca the doubled and Cb the unit capacitor.
    const FilterKind kind = filterKind(section);
    const CellResponse cell =
        kind == FilterKind::HighPass
            ? highPassCell(component * FaradsPerNanofarad, unit->value, doubled->value)
            : lowPassCell(component, doubled->value * FaradsPerNanofarad,
                          unit->value * FaradsPerNanofarad);
    return BuiltSection{*unit, *doubled, cell, sectionHalfGainFrequency(kind, cell),
                        sectionGainDb(kind, cell, design.frequency)};
}

SumPeak pairPeak(const CellResponse& highPass, const CellResponse& lowPass,
                 double highPassFrequency, double lowPassFrequency) {
    if (!(highPassFrequency > 0.0) || !(lowPassFrequency > 0.0) ||
        !std::isfinite(highPassFrequency) || !std::isfinite(lowPassFrequency)) {
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }
    // Work in ln f: the scan's points are evenly spaced on a logarithmic scale.
    const double first = std::log(std::min(highPassFrequency, lowPassFrequency) / ScanMargin);
    const double last = std::log(std::max(highPassFrequency, lowPassFrequency) * ScanMargin);
    const double decades = (last - first) / std::numbers::ln10;
    const double intervals = std::ceil(std::min(decades * ScanPointsPerDecade, MaxScanPoints));
    const double step = (last - first) / intervals;
    const auto deviationAt = [&](double lnFrequency) {
        return sumDeviationDb(highPass, lowPass, std::exp(lnFrequency));
    };

    double best = first;
    double bestDeviation = deviationAt(first);
    const auto count = static_cast<int>(intervals);
    for (int i = 1; i <= count; ++i) {
        const double at = first + step * static_cast<double>(i);
        const double deviation = deviationAt(at);
        if (std::abs(deviation) > std::abs(bestDeviation)) {
            best = at;
            bestDeviation = deviation;
        }
    }

    // Golden-section search for the largest |deviation| between the best point's neighbours.
    double low = std::max(first, best - step);
    double high = std::min(last, best + step);
    double left = high - InverseGoldenRatio * (high - low);
    double right = low + InverseGoldenRatio * (high - low);
    double leftSize = std::abs(deviationAt(left));
    double rightSize = std::abs(deviationAt(right));
    while (high - low > RefinedBracket) {
        if (leftSize > rightSize) {
            high = right;
            right = left;
            rightSize = leftSize;
            left = high - InverseGoldenRatio * (high - low);
            leftSize = std::abs(deviationAt(left));
        } else {
            low = left;
            left = right;
            leftSize = rightSize;
            right = low + InverseGoldenRatio * (high - low);
            rightSize = std::abs(deviationAt(right));
        }
    }
    const double refined = (low + high) / 2.0;
    const double refinedDeviation = deviationAt(refined);
    if (std::abs(refinedDeviation) > std::abs(bestDeviation)) {
        best = refined;
        bestDeviation = refinedDeviation;
    }
    return {bestDeviation, std::exp(best)};
}

} // namespace crossover
