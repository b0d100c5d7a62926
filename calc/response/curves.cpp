#include "calc/response/curves.h"

#include "calc/response/network.h"

#include <cmath>
#include <numbers>

namespace crossover {

std::span<const double> responseGrid() {
    static const std::vector<double> grid = [] {
        const double low = std::log(GridLowestFrequency);
        const double high = std::log(GridHighestFrequency);
        const double intervals =
            std::round((high - low) / std::numbers::ln10 * GridPointsPerDecade);
        const auto count = static_cast<std::size_t>(intervals);
        std::vector<double> frequencies(count + 1);
        for (std::size_t i = 0; i <= count; ++i) {
            frequencies[i] = std::exp(low + (high - low) * static_cast<double>(i) / intervals);
        }
        frequencies.front() = GridLowestFrequency;
        frequencies.back() = GridHighestFrequency;
        return frequencies;
    }();
    return grid;
}

ResponseCurves responseCurves(const FilterParts& parts) {
    using sdomain::DegreesPerTurn;
    const network::CompiledFilter filter = network::compile(parts);
    const auto grid = responseGrid();
    ResponseCurves curves;
    const network::WayPoints first = network::wayPoints(filter, grid.front());
    for (std::size_t w = 0; w < WayCount; ++w) {
        if (first[w]) {
            curves.ways[w] = Curve{};
            curves.ways[w]->levelDb.reserve(grid.size());
            curves.ways[w]->phaseDegrees.reserve(grid.size());
        }
    }
    const bool hasSum = first[indexOf(Way::Sum)].has_value();
    if (hasSum) {
        curves.sumGroupDelay.reserve(grid.size());
    }
    for (const double frequency : grid) {
        const network::WayPoints points = network::wayPoints(filter, frequency);
        for (std::size_t w = 0; w < WayCount; ++w) {
            if (!points[w]) {
                continue;
            }
            Curve& curve = *curves.ways[w];
            const std::complex<double> value = points[w]->value;
            curve.levelDb.push_back(sdomain::levelDb(value));
            double phase = sdomain::degrees(std::arg(value));
            if (!curve.phaseDegrees.empty()) {
                const double previous = curve.phaseDegrees.back();
                phase -= DegreesPerTurn * std::round((phase - previous) / DegreesPerTurn);
            }
            curve.phaseDegrees.push_back(phase);
        }
        if (hasSum) {
            curves.sumGroupDelay.push_back(sdomain::groupDelay(*points[indexOf(Way::Sum)]));
        }
    }
    return curves;
}

} // namespace crossover
