#include "calc/response/curves.h"

#include "calc/drivers/driver_curve.h"
#include "calc/response/network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace crossover {
namespace {

constexpr double Absent = std::numeric_limits<double>::quiet_NaN();
constexpr double FullTurn = 2.0 * std::numbers::pi;

bool bearsDriver(const WayOutputs& outputs) {
    return std::any_of(WayTable.begin(), WayTable.end(), [&outputs](const WayRow& row) {
        return outputs.driverOf(row.way) != nullptr;
    });
}

// The sum's group delay at each grid point from its phase smoothed as GroupDelaySmoothingDivisor
// says. The phase is sampled evenly in ln f, the grid's points among the samples, and unwrapped
// from sample to sample by the whole turns that bring it nearest to what its slopes there predict
// (a long delay turns the phase by more than half a turn between samples). Over 2m + 1 samples
// a step h apart centred on a point, the least-squares slope is sum k h (phi_k - phi_0) / (h^2
// m (m + 1) (2m + 1) / 3), and the delay is minus that slope over omega.
std::vector<double> smoothedGroupDelay(const network::CompiledFilter& filter) {
    const auto grid = responseGrid();
    const double step = std::log(grid.back() / grid.front()) /
                        static_cast<double>((grid.size() - 1) * GroupDelaySamplesPerStep);
    const double halfWidth = std::numbers::ln2 / (2.0 * GroupDelaySmoothingDivisor);
    const auto reach = static_cast<std::size_t>(std::round(halfWidth / step));
    const std::size_t count = (grid.size() - 1) * GroupDelaySamplesPerStep + 1 + 2 * reach;
    const double first = std::log(grid.front()) - static_cast<double>(reach) * step;

    std::vector<double> phase(count);
    double lastSlope = 0.0; // dphi / d ln f at the sample before
    for (std::size_t j = 0; j < count; ++j) {
        const double frequency = std::exp(first + static_cast<double>(j) * step);
        const auto sum = network::wayPoints(filter, frequency)[indexOf(Way::Sum)];
        if (!sum) {
            return std::vector<double>(grid.size(), Absent);
        }
        const double slope = -2.0 * std::numbers::pi * frequency * sdomain::groupDelay(*sum);
        const double wrapped = std::arg(sum->value);
        if (j == 0) {
            phase[j] = wrapped;
        } else {
            // Where the sum vanishes its slope says nothing: the nearest turn then.
            const double turned = (slope + lastSlope) / 2.0 * step;
            const double predicted = phase[j - 1] + (std::isfinite(turned) ? turned : 0.0);
            phase[j] = wrapped + FullTurn * std::round((predicted - wrapped) / FullTurn);
        }
        lastSlope = slope;
    }

    const auto m = static_cast<double>(reach);
    const double squares = step * step * m * (m + 1.0) * (2.0 * m + 1.0) / 3.0;
    std::vector<double> delays(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const std::size_t centre = reach + i * GroupDelaySamplesPerStep;
        double moment = 0.0;
        for (std::size_t k = 1; k <= reach; ++k) {
            const double offset = static_cast<double>(k) * step;
            moment += offset * (phase[centre + k] - phase[centre - k]);
        }
        delays[i] = -(moment / squares) / (2.0 * std::numbers::pi * grid[i]);
    }
    return delays;
}

} // namespace

std::string groupDelaySmoothingText() {
    return "phase smoothed over 1/" + std::to_string(GroupDelaySmoothingDivisor) + " octave";
}

ResponseCurves responseCurves(const FilterParts& parts, SumGroupDelay delay) {
    using sdomain::DegreesPerTurn;
    const network::CompiledFilter filter = network::compile(parts);
    const auto grid = responseGrid();
    ResponseCurves curves;
    const std::array<bool, WayCount> shown = network::shownWays(filter);
    for (std::size_t w = 0; w < WayCount; ++w) {
        if (shown[w]) {
            curves.ways[w] = Curve{};
            curves.ways[w]->levelDb.reserve(grid.size());
            curves.ways[w]->phaseDegrees.reserve(grid.size());
            curves.ways[w]->extended.reserve(grid.size());
        }
    }
    const bool hasSum = shown[indexOf(Way::Sum)];
    curves.groupDelaySmoothed = hasSum && bearsDriver(filter.outputs);
    const bool exactDelay = hasSum && delay == SumGroupDelay::Wanted && !curves.groupDelaySmoothed;
    if (exactDelay) {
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
                curve.extended.push_back(false);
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
            const DriverCurve* driver =
                w < OutputWayCount ? filter.outputs.driverOf(AllWays[w]) : nullptr;
            curve.extended.push_back(driver != nullptr && driver->extendedAt(frequency));
        }
        if (exactDelay) {
            const auto& sum = points[indexOf(Way::Sum)];
            curves.sumGroupDelay.push_back(sum ? sdomain::groupDelay(*sum) : Absent);
        }
    }
    if (hasSum) {
        Curve& sum = *curves.ways[indexOf(Way::Sum)];
        for (std::size_t i = 0; i < grid.size(); ++i) {
            sum.extended[i] = std::any_of(WayTable.begin(), WayTable.end(), [&](const WayRow& row) {
                const Curve& way = *curves.way(row.way);
                return way.extended[i] && extensionMatters(way.levelDb[i], sum.levelDb[i]);
            });
        }
    }
    if (curves.groupDelaySmoothed && delay == SumGroupDelay::Wanted) {
        curves.sumGroupDelay = smoothedGroupDelay(filter);
    }
    return curves;
}

} // namespace crossover
