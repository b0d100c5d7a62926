/*
 * Builds the logarithmic response grid once, on the first call, and returns a view of it.
 */
#include "calc/frequencies.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace crossover {

std::span<const double> responseGrid() {
    static const std::vector<double> grid = [] {
        const double low = std::log(GridLowestFrequency);
        const double high = std::log(GridHighestFrequency);
        // From 10 Hz to 40 kHz is log10(4000) ≈ 3.602 decades; at 48 per decade that is 172.9,
        // rounded to 173 intervals and so 174 points.
        const double intervals =
            std::round((high - low) / std::numbers::ln10 * GridPointsPerDecade);
        const auto count = static_cast<std::size_t>(intervals);
        std::vector<double> frequencies(count + 1);
        for (std::size_t i = 0; i <= count; ++i) {
            frequencies[i] = std::exp(low + (high - low) * static_cast<double>(i) / intervals);
        }
        // exp of the logs can miss the ends by rounding, so the ends are pinned to their exact
        // values.
        frequencies.front() = GridLowestFrequency;
        frequencies.back() = GridHighestFrequency;
        return frequencies;
    }();
    return grid;
}

} // namespace crossover
