/*
 * Works out, from a built filter and its plotted curves, the span around the crossovers that
 * acoustic figures are judged over, which ways' drivers are asked to play beyond their own range
 * inside it, and how far the summed level strays from its mean there. crossoverRegion gives the
 * span; extensionsThatMatter and regionFigures take it along with the curves from responseCurves.
 * regionFigures also compiles the network again to refine each extreme between grid points.
 * bandDeviations and straysTooFar put tolerance-band extremes and refined figures against that
 * mean and the limit.
 */
#include "calc/response/acoustic_figures.h"

#include "calc/drivers/driver_curve.h"
#include "calc/response/line_search.h"
#include "calc/response/network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace crossover {
namespace {

// The extremes are refined to a frequency ratio of 1 + 1e-7.
constexpr double RefineBracket = 1e-7;

} // namespace

// The span runs an octave below the lower of the LowPass and MidHighPass frequencies to an octave
// above the higher of HighPass and MidLowPass; e.g. 300 and 350 Hz with 3000 and 2800 Hz gives 150
// Hz to 6 kHz. Nothing unless all four sections have parts.
std::optional<FrequencyRange> crossoverRegion(const FilterParts& parts) {
    constexpr double Octave = 2.0;
    const auto frequency = [&parts](SectionId id) -> std::optional<double> {
        const auto& section = parts.section(id);
        return section ? std::optional(section->frequency) : std::nullopt;
    };
    const auto lowPass = frequency(SectionId::LowPass);
    const auto midHighPass = frequency(SectionId::MidHighPass);
    const auto highPass = frequency(SectionId::HighPass);
    const auto midLowPass = frequency(SectionId::MidLowPass);
    if (!lowPass || !midHighPass || !highPass || !midLowPass) {
        return std::nullopt;
    }
    return FrequencyRange{std::min(*lowPass, *midHighPass) / Octave,
                          std::max(*highPass, *midLowPass) * Octave};
}

std::vector<Extension> extensionsThatMatter(const FilterParts& parts, const ResponseCurves& curves,
                                            FrequencyRange region) {
    std::vector<Extension> found;
    const auto& sum = curves.way(Way::Sum);
    if (!sum) {
        return found;
    }
    const auto grid = responseGrid();
    for (const WayRow& row : WayTable) {
        const DriverCurve* driver = parts.outputs().driverOf(row.way);
        const auto& way = curves.way(row.way);
        if (driver == nullptr || !way) {
            continue;
        }
        // For one side of the driver's range, true as soon as a grid point beyond that side and
        // inside the region has a way level that extensionMatters judges significant against the
        // sum's level at that point.
        const auto matters = [&](bool below) {
            for (std::size_t i = 0; i < grid.size(); ++i) {
                const bool beyond = below ? grid[i] < driver->lowestFrequency()
                                          : grid[i] > driver->highestFrequency();
                if (beyond && grid[i] >= region.lowest && grid[i] <= region.highest &&
                    extensionMatters(way->levelDb[i], sum->levelDb[i])) {
                    return true;
                }
            }
            return false;
        };
        for (const bool below : {true, false}) {
            if (matters(below)) {
                // At most two entries per way, one per side, each carrying the driver's edge
                // frequency on that side.
                found.push_back({row.way, below,
                                 below ? driver->lowestFrequency() : driver->highestFrequency()});
            }
        }
    }
    return found;
}

std::optional<RegionFigures> regionFigures(const FilterParts& parts, const Curve& sum,
                                           FrequencyRange region) {
    const auto grid = responseGrid();
    // Points past the curve's end or with a non-finite level, such as minus infinity dB at a null,
    // are left out of both the mean and the extremes.
    const auto inRegion = [&](std::size_t i) {
        return grid[i] >= region.lowest && grid[i] <= region.highest && i < sum.levelDb.size() &&
               std::isfinite(sum.levelDb[i]);
    };
    double total = 0.0;
    std::size_t count = 0;
    std::size_t largest = 0;
    std::size_t smallest = 0;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (!inRegion(i)) {
            continue;
        }
        // With count at zero, the first point in the region seeds both extremes; on a tie the
        // earlier point is kept.
        if (count == 0 || sum.levelDb[i] > sum.levelDb[largest]) {
            largest = i;
        }
        if (count == 0 || sum.levelDb[i] < sum.levelDb[smallest]) {
            smallest = i;
        }
        total += sum.levelDb[i];
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    const double mean = total / static_cast<double>(count);

    // Each extreme refined between its grid point's neighbours, within the region.
    const network::CompiledFilter filter = network::compile(parts);
    const auto level = [&filter](double lnF) {
        const auto point = network::wayPoints(filter, std::exp(lnF))[indexOf(Way::Sum)];
        return point ? sdomain::levelDb(point->value) : std::numeric_limits<double>::quiet_NaN();
    };
    // The search runs in ln f between the point's grid neighbours, clipped to the region; at
    // either end of the grid the point itself is the bound. For the smallest, sign is -1, so the
    // level and the starting value are negated, and the result is negated back and given relative
    // to the mean.
    const auto refine = [&](std::size_t i, double sign) {
        const auto f = [&](double lnF) { return sign * level(lnF); };
        const double low = std::log(std::max(region.lowest, grid[i == 0 ? i : i - 1]));
        const double high =
            std::log(std::min(region.highest, grid[std::min(i + 1, grid.size() - 1)]));
        const search::Found found = search::refined(
            f, search::Found{std::log(grid[i]), sign * sum.levelDb[i]}, low, high, RefineBracket);
        return std::pair(sign * found.value - mean, std::exp(found.at));
    };
    const auto [largestDb, largestFrequency] = refine(largest, 1.0);
    const auto [smallestDb, smallestFrequency] = refine(smallest, -1.0);
    return RegionFigures{mean, {largestDb, largestFrequency, smallestDb, smallestFrequency}};
}

// Only the levels are shifted by the mean; the frequencies stay NaN.
LevelExtremes bandDeviations(const ToleranceBand& band, double meanDb) {
    LevelExtremes extremes = bandExtremes(band);
    extremes.largestDb -= meanDb;
    extremes.smallestDb -= meanDb;
    return extremes;
}

// Either side counts: a peak of +0.4 dB and a dip of -1.2 dB give 1.2 dB, which is compared with
// the limit.
bool straysTooFar(const RegionFigures& figures) {
    return std::max(figures.deviations.largestDb, -figures.deviations.smallestDb) >
           LargestAcousticDeviationDb;
}

} // namespace crossover
