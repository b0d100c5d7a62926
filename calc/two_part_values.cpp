#include "calc/two_part_values.h"

#include "calc/standard_values.h"
#include "calc/value_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace crossover {
namespace {

constexpr double Decade = 10.0;
// A pair's smaller part is at least this fraction of the larger one.
constexpr std::int64_t SmallestRatio = 10;
// So a pair's total is from 1.1 to 2 times its larger part.
constexpr double SmallestTotalPerLarger = 1.0 + 1.0 / static_cast<double>(SmallestRatio);
constexpr double LargestTotalPerLarger = 2.0;
// Larger parts tried beyond the bounds, against the rounding of the division.
constexpr std::ptrdiff_t LargerMargin = 1;

// The decades an ideal value may lie in, as for a single standard value.
constexpr int LowestDecade = -15;
constexpr int HighestDecade = 15;

// The ideal lies in decade d (10^d up to below 10^(d+1)). The best pair's larger part lies from
// the largest E24 value up to half the ideal (at least 4.7 * 10^(d-1)) to the smallest E24 value
// from the ideal / 1.1 on (at most 9.1 * 10^d): any larger one is further off even with its
// smallest partner, any smaller one even with its largest. Its smaller part then lies in decades
// d-2 to d. The parts are counted in hundredths of decade d-2, 10^(d-4): whole numbers, so that
// equal totals compare equal whatever the decade.
constexpr int TableDecades = 3;
constexpr int UnitExponent = -4; // relative to the ideal's decade
constexpr int HundredthsPerUnit = 100;
// Two totals this many units apart in their distance from the ideal are equally close: the
// difference is the rounding of the ideal itself (2.595 lies halfway between 2.59 and 2.6 however
// its double rounds).
constexpr double EquallyClose = 1e-9;

// The E24 values of the three decades in those units, ascending.
const std::vector<std::int64_t>& e24Counts() {
    static const std::vector<std::int64_t> table = [] {
        std::vector<std::int64_t> counts;
        const auto values = seriesValues(Series::E24);
        std::int64_t scale = 1;
        for (int decade = 0; decade < TableDecades; ++decade) {
            for (const double value : values) {
                counts.push_back(std::llround(value * HundredthsPerUnit) * scale);
            }
            scale *= static_cast<std::int64_t>(Decade);
        }
        return counts;
    }();
    return table;
}

} // namespace

std::optional<TwoPartValue> twoPartValue(double ideal) {
    if (!(ideal >= timesPowerOfTen(1.0, LowestDecade) &&
          ideal <= timesPowerOfTen(1.0, HighestDecade))) {
        return std::nullopt; // zero, negative, NaN, an infinity, or absurd
    }
    int decade = static_cast<int>(std::floor(std::log10(ideal)));
    if (timesPowerOfTen(ideal, -decade) < 1.0) {
        --decade;
    } else if (timesPowerOfTen(ideal, -decade) >= Decade) {
        ++decade;
    }
    const int unitExponent = decade + UnitExponent;
    const double target = timesPowerOfTen(ideal, -unitExponent);

    const auto& table = e24Counts();
    std::int64_t bestLarger = 0;
    std::int64_t bestSmaller = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto consider = [&](std::int64_t larger, std::int64_t smaller) {
        if (smaller > larger || smaller * SmallestRatio < larger) {
            return;
        }
        const double distance = std::abs(static_cast<double>(larger + smaller) - target);
        const bool closer = distance < bestDistance - EquallyClose;
        const bool asClose = distance <= bestDistance + EquallyClose;
        if (closer ||
            (asClose && (larger > bestLarger || (larger == bestLarger && smaller > bestSmaller)))) {
            bestDistance = std::min(bestDistance, distance);
            bestLarger = larger;
            bestSmaller = smaller;
        }
    };
    const auto firstNotBelow = [&table](double wanted) {
        return std::lower_bound(
            table.begin(), table.end(), wanted,
            [](std::int64_t value, double limit) { return static_cast<double>(value) < limit; });
    };
    // The larger parts worth trying (see above), one more either side for the rounding of the
    // divisions.
    auto first = firstNotBelow(target / LargestTotalPerLarger);
    first = std::prev(first, std::min<std::ptrdiff_t>(LargerMargin + 1, first - table.begin()));
    auto last = firstNotBelow(target / SmallestTotalPerLarger);
    last = std::next(last, std::min<std::ptrdiff_t>(LargerMargin + 1, table.end() - last));
    for (auto larger = first; larger != last; ++larger) {
        // The partners nearest the rest, and the two ends of the partners allowed (a tenth of a
        // value of the lowest decade lies below the table).
        const double rest = target - static_cast<double>(*larger);
        const auto above = firstNotBelow(rest);
        if (above != table.end()) {
            consider(*larger, *above);
        }
        if (above != table.begin()) {
            consider(*larger, *std::prev(above));
        }
        consider(*larger, *larger);
        consider(*larger, *larger / SmallestRatio);
    }

    const double larger = timesPowerOfTen(static_cast<double>(bestLarger), unitExponent);
    const double smaller = timesPowerOfTen(static_cast<double>(bestSmaller), unitExponent);
    const double total =
        timesPowerOfTen(static_cast<double>(bestLarger + bestSmaller), unitExponent);
    return TwoPartValue{larger, smaller, total, (total - ideal) / ideal * PercentPerUnit};
}

} // namespace crossover
