// Choosing an output stage's parts from a series: every value of the series within a range, and
// the pair of two lists whose combination comes nearest a target.
#pragma once

#include "calc/standard_values.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace crossover {

// Every value of a series within a range, ascending, each as the bill of materials prints it.
[[nodiscard]] std::vector<double> valuesWithin(Series series, const PartRange& range);

// The pair (first, second) of the two ascending lists whose combination is nearest the target, by
// the distance `distance` gives, the first nearest `reference` among equals. For each first the
// distance grows either side of the second `ideal` names, so only the two seconds around it are
// weighed.
template <class Ideal, class Distance>
[[nodiscard]] std::pair<double, double>
nearestPair(const std::vector<double>& firsts, const std::vector<double>& seconds, double reference,
            const Ideal& ideal, const Distance& distance) {
    std::pair<double, double> best{firsts.front(), seconds.front()};
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestReference = std::numeric_limits<double>::infinity();
    // Distances closer than this are the same: rounding alone sets them apart.
    constexpr double SameDistance = 1e-12;
    for (const double first : firsts) {
        const double fromReference = std::abs(std::log(first / reference));
        const auto above = std::lower_bound(seconds.begin(), seconds.end(), ideal(first));
        const auto from = above == seconds.begin() ? above : std::prev(above);
        const auto to = above == seconds.end() ? above : std::next(above);
        for (auto second = from; second != to; ++second) {
            const double d = distance(first, *second);
            if (d < bestDistance - SameDistance ||
                (d <= bestDistance + SameDistance && fromReference < bestReference)) {
                best = {first, *second};
                bestDistance = d;
                bestReference = fromReference;
            }
        }
    }
    return best;
}

} // namespace crossover
