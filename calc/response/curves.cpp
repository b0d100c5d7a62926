#include "calc/response/curves.h"

#include "calc/response/network.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace crossover {

ResponseCurves responseCurves(const FilterParts& parts) {
    using sdomain::DegreesPerTurn;
    constexpr double Absent = std::numeric_limits<double>::quiet_NaN();
    const network::CompiledFilter filter = network::compile(parts);
    const auto grid = responseGrid();
    ResponseCurves curves;
    const std::array<bool, WayCount> shown = network::shownWays(filter);
    for (std::size_t w = 0; w < WayCount; ++w) {
        if (shown[w]) {
            curves.ways[w] = Curve{};
            curves.ways[w]->levelDb.reserve(grid.size());
            curves.ways[w]->phaseDegrees.reserve(grid.size());
        }
    }
    const bool hasSum = shown[indexOf(Way::Sum)];
    if (hasSum) {
        curves.sumGroupDelay.reserve(grid.size());
    }
    // Each curve's phase is unwrapped from its last point that has one.
    std::array<std::optional<double>, WayCount> lastPhase;
    for (const double frequency : grid) {
        const network::WayPoints points = network::wayPoints(filter, frequency);
        for (std::size_t w = 0; w < WayCount; ++w) {
            if (!shown[w]) {
                continue;
            }
            Curve& curve = *curves.ways[w];
            if (!points[w]) {
                curve.levelDb.push_back(Absent);
                curve.phaseDegrees.push_back(Absent);
                continue;
            }
            const std::complex<double> value = points[w]->value;
            curve.levelDb.push_back(sdomain::levelDb(value));
            double phase = sdomain::degrees(std::arg(value));
            if (lastPhase[w]) {
                phase -= DegreesPerTurn * std::round((phase - *lastPhase[w]) / DegreesPerTurn);
            }
            lastPhase[w] = phase;
            curve.phaseDegrees.push_back(phase);
        }
        if (hasSum) {
            const auto& sum = points[indexOf(Way::Sum)];
            curves.sumGroupDelay.push_back(sum ? sdomain::groupDelay(*sum) : Absent);
        }
    }
    return curves;
}

} // namespace crossover
