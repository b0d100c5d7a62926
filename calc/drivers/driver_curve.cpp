/*
 * Builds a driver's response curve from its measured points and answers it at any frequency. It
 * holds a table of level against ln f, a phase table and the slopes the data follow past the
 * measured range; the phase is either the file's own on the same axis or a minimum phase worked
 * out on an evenly spaced grid. The constructor fills the level table first, because the phase
 * table and the tails are read from it, and then reads every response-grid frequency once into
 * gridPoints. pointAt hands back a stored point on an exact grid frequency and otherwise computes
 * one, joining level and phase into a complex value and its derivative d/ds.
 */
#include "calc/drivers/driver_curve.h"

#include "calc/frequencies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crossover {
namespace {

// Multiplying a level in dB by this gives nepers, so exp(L * NepersPerDecibel) is 10^(L / 20).
constexpr double NepersPerDecibel = std::numbers::ln10 / 20.0;
constexpr double RadiansPerDegree = std::numbers::pi / 180.0;

std::vector<double> logarithms(const std::vector<double>& frequencies) {
    std::vector<double> lnF(frequencies.size());
    std::transform(frequencies.begin(), frequencies.end(), lnF.begin(),
                   [](double f) { return std::log(f); });
    return lnF;
}

// Frequencies evenly spaced in ln f from the first to the last, both included.
std::vector<double> evenlySpaced(double lowest, double highest, double perDecade) {
    // The interval count is the span in decades times the density, rounded up and never below one:
    // 20 Hz to 20 kHz at 96 a decade spans 3 decades, giving 288 intervals and 289 frequencies.
    const double span = std::log10(highest / lowest);
    const auto intervals = static_cast<std::size_t>(std::max(1.0, std::ceil(span * perDecade)));
    std::vector<double> frequencies(intervals + 1);
    for (std::size_t i = 0; i <= intervals; ++i) {
        frequencies[i] = lowest * std::pow(highest / lowest,
                                           static_cast<double>(i) / static_cast<double>(intervals));
    }
    // Set the end exactly, as pow may land a rounding away from it.
    frequencies.back() = highest;
    return frequencies;
}

} // namespace

DriverCurve::Table DriverCurve::phaseTable(const DriverResponse& response, bool minimumPhase,
                                           const Table& levelPoints) {
    if (!takesMinimumPhase(response, minimumPhase)) {
        // A measured phase shares the level's ln f axis point for point.
        return {levelPoints.lnF, response.phaseDegrees};
    }
    const double lowest = response.frequencies.front();
    const double highest = response.frequencies.back();
    // The grid covers both the measured range and the response grid, so a minimum phase has table
    // points wherever the curve is read.
    const std::vector<double> at =
        evenlySpaced(std::min(lowest, GridLowestFrequency), std::max(highest, GridHighestFrequency),
                     MinimumPhasePointsPerDecade);
    const std::vector<double> levelFrequencies =
        evenlySpaced(lowest, highest, MinimumPhaseLevelPointsPerDecade);
    // Resampling only ever thins the level. At 1536 a decade, 20 Hz to 20 kHz gives 4609 points,
    // so a file of 200000 points is read at those, while one of 500 is used as it is.
    if (levelFrequencies.size() >= response.frequencies.size()) {
        return {logarithms(at), minimumPhaseDegrees(response.frequencies, response.levelDb, at)};
    }
    std::vector<double> level(levelFrequencies.size());
    // Each resampled frequency lies within the measured range, so the level is plain interpolation
    // between measured points, never a tail.
    std::transform(levelFrequencies.begin(), levelFrequencies.end(), level.begin(),
                   [&levelPoints](double f) { return levelPoints.at(std::log(f)).first; });
    return {logarithms(at), minimumPhaseDegrees(levelFrequencies, level, at)};
}

// phasePoints is built from levelPoints, so levelPoints must stay declared before it;
// measuredPhase repeats the same test phaseTable makes.
DriverCurve::DriverCurve(const DriverResponse& response, bool minimumPhase)
    : levelPoints{logarithms(response.frequencies), response.levelDb},
      phasePoints(phaseTable(response, minimumPhase, levelPoints)),
      measuredPhase(!takesMinimumPhase(response, minimumPhase)) {
    const OctaveChanges level = outermostOctaveChanges(levelPoints.lnF, levelPoints.values);
    // Each change is over one octave, which is ln 2 wide in ln f, so dividing by ln 2 gives the dB
    // per unit of ln f that levelAt extends with.
    levelTails = {level.low / std::numbers::ln2, level.high / std::numbers::ln2};
    if (measuredPhase) {
        // The outermost octaves span the lowest frequency, and half the highest, in hertz.
        const OctaveChanges phase = outermostOctaveChanges(levelPoints.lnF, phasePoints.values);
        // For example, a phase falling 90 degrees over a top octave ending at 20 kHz gives a high
        // tail of -90 / 10000 = -0.009 degrees per hertz.
        phaseTails = {phase.low / lowestFrequency(), phase.high / (highestFrequency() / 2.0)};
    }
    // Read last, since computed uses both tables and all the tails.
    const auto grid = responseGrid();
    gridPoints.reserve(grid.size());
    for (const double frequency : grid) {
        gridPoints.push_back(computed(frequency));
    }
}

double DriverCurve::lowestFrequency() const {
    return std::exp(levelPoints.lnF.front());
}

double DriverCurve::highestFrequency() const {
    return std::exp(levelPoints.lnF.back());
}

bool DriverCurve::extendedAt(double frequency) const {
    const double u = std::log(frequency);
    // Both ends count as measured; written as a negation so that a frequency whose logarithm is
    // NaN counts as extended.
    return !(u >= levelPoints.lnF.front() && u <= levelPoints.lnF.back());
}

std::pair<double, double> DriverCurve::Table::at(double u) const {
    const auto upper = std::upper_bound(lnF.begin(), lnF.end(), u);
    // The piece is the one ending at the first point above u, clamped to the first and last
    // pieces, so values below or above the table follow its end pieces; the table needs at least
    // two points. With lnF {0, 1, 2}, u = 1 and u = 1.5 both take the piece from 1 to 2, and u =
    // -1 takes the piece from 0 to 1.
    const auto i = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
        upper - lnF.begin(), 1, static_cast<std::ptrdiff_t>(lnF.size()) - 1));
    const double slope = (values[i] - values[i - 1]) / (lnF[i] - lnF[i - 1]);
    return {values[i - 1] + slope * (u - lnF[i - 1]), slope};
}

// Past the ends, along the tails, the level held within the levels a point may have.
std::pair<double, double> DriverCurve::levelAt(double u) const {
    const auto past = [u](double endLnF, double endDb, double slope) {
        const double level = endDb + slope * (u - endLnF);
        // A level clamped at LargestLevelDb reports zero slope, matching the flat value it returns
        // and keeping 10^(L / 20) from overflowing further on.
        if (std::abs(level) > LargestLevelDb) {
            return std::pair(std::copysign(LargestLevelDb, level), 0.0);
        }
        return std::pair(level, slope);
    };
    if (u < levelPoints.lnF.front()) {
        return past(levelPoints.lnF.front(), levelPoints.values.front(), levelTails.low);
    }
    if (u > levelPoints.lnF.back()) {
        return past(levelPoints.lnF.back(), levelPoints.values.back(), levelTails.high);
    }
    return levelPoints.at(u);
}

// A measured phase past the ends: phi = phi_end + k (f - f_end), whose slope against ln f is k f.
std::pair<double, double> DriverCurve::phaseAt(double u) const {
    // A minimum phase needs no special case here: its table already spans the response grid, and
    // Table::at extends its end pieces.
    if (measuredPhase && extendedAt(std::exp(u))) {
        const bool below = u < levelPoints.lnF.front();
        const double endLnF = below ? levelPoints.lnF.front() : levelPoints.lnF.back();
        const double endPhase = below ? phasePoints.values.front() : phasePoints.values.back();
        const double slope = below ? phaseTails.low : phaseTails.high;
        const double frequency = std::exp(u);
        // Since df/du = f, the slope against ln f is the per-hertz slope times the frequency.
        return {endPhase + slope * (frequency - std::exp(endLnF)), slope * frequency};
    }
    return phasePoints.at(u);
}

sdomain::Point DriverCurve::pointAt(double frequency) const {
    const auto grid = responseGrid();
    // Only an exact match with a grid frequency reuses the stored point. lower_bound takes the
    // grid to be ascending, and gridPoints holds one point per grid frequency in the same order.
    const auto at = std::lower_bound(grid.begin(), grid.end(), frequency);
    if (at != grid.end() && *at == frequency) {
        return gridPoints[static_cast<std::size_t>(at - grid.begin())];
    }
    return computed(frequency);
}

// H = 10^(L / 20) e^(j phi); dH/domega = H (dA/du + j dphi/du) / omega with A in nepers and phi
// in radians, and dH/ds = -j dH/domega.
sdomain::Point DriverCurve::computed(double frequency) const {
    const double u = std::log(frequency);
    const auto [level, levelSlope] = levelAt(u);
    const auto [phase, phaseSlope] = phaseAt(u);
    const std::complex<double> value =
        std::polar(std::exp(level * NepersPerDecibel), phase * RadiansPerDegree);
    const double omega = 2.0 * std::numbers::pi * frequency;
    // This is dH/domega: the complex factor is dA/du + j dphi/du, with both slopes converted to
    // nepers and radians.
    const std::complex<double> perOmega =
        value * std::complex<double>(levelSlope * NepersPerDecibel, phaseSlope * RadiansPerDegree) /
        omega;
    return sdomain::Point{value, std::complex<double>(0.0, -1.0) * perOmega};
}

} // namespace crossover
