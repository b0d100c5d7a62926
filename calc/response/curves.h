// The curves the plots draw: each way's and the sum's level and phase, and the sum's group delay,
// on one grid of frequencies.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/frequencies.h"
#include "calc/ways.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace crossover {

// A way within this many dB of the sum makes the sum rest on it: where the way's driver is
// extended past its data, so is the sum.
inline constexpr double ExtensionMattersDb = 20.0;
[[nodiscard]] inline bool extensionMatters(double wayDb, double sumDb) {
    return wayDb >= sumDb - ExtensionMattersDb;
}

// The group delay of a sum that bears a driver is read from its phase smoothed over 1 /
// GroupDelaySmoothingDivisor octave: at each grid point the slope of the straight line that
// fits the phase (against ln f, least squares) over that width around it, the phase sampled
// GroupDelaySamplesPerStep times a grid step. A measured phase's noise would otherwise make
// spikes of milliseconds; the filter's own phase is smooth and its delay exact without drivers.
inline constexpr int GroupDelaySmoothingDivisor = 3;
inline constexpr std::size_t GroupDelaySamplesPerStep = 8;
// "phase smoothed over 1/6 octave"
[[nodiscard]] std::string groupDelaySmoothingText();

struct Curve {
    // NaN at the grid points where the curve has no value.
    std::vector<double> levelDb;      // per grid point
    std::vector<double> phaseDegrees; // unwrapped along the grid
    // Per grid point, whether the curve rests on a driver's data extended past their ends: a way
    // outside its driver's measured range, the sum where such a way is within ExtensionMattersDb
    // of it.
    std::vector<bool> extended;
};

struct ResponseCurves {
    std::array<std::optional<Curve>, WayCount> ways;
    std::vector<double> sumGroupDelay; // seconds per grid point; empty without a sum or unwanted
    // Whether the group delay is read from the smoothed phase (the sum bears a driver).
    bool groupDelaySmoothed = false;

    [[nodiscard]] const std::optional<Curve>& way(Way w) const { return ways[indexOf(w)]; }
};

// Whether the sum's group delay is worked out: the plot shows the chosen parts' alone.
enum class SumGroupDelay { Wanted, NotWanted };

[[nodiscard]] ResponseCurves responseCurves(const FilterParts& parts,
                                            SumGroupDelay delay = SumGroupDelay::Wanted);

} // namespace crossover
