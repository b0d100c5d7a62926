// The curves the plots draw: each way's and the sum's level and phase, and the sum's group delay,
// on one grid of frequencies.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/frequencies.h"
#include "calc/ways.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace crossover {

// A curve's values are NaN at the grid points where it is absent (outside a driver's range).
struct Curve {
    std::vector<double> levelDb;      // per grid point
    std::vector<double> phaseDegrees; // unwrapped along the grid
};

struct ResponseCurves {
    std::array<std::optional<Curve>, WayCount> ways;
    std::vector<double> sumGroupDelay; // seconds per grid point; empty without a sum

    [[nodiscard]] const std::optional<Curve>& way(Way w) const { return ways[indexOf(w)]; }
};

[[nodiscard]] ResponseCurves responseCurves(const FilterParts& parts);

} // namespace crossover
