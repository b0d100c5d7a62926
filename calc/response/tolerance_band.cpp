/*
 * Works out the tolerance band of the summed output. toleranceBand first checks that the design
 * can be drawn at all. It then takes each way's builds, redrawn only when what they follow from
 * has changed, and works out each way's multiplier and the buffer's level at the computed points.
 * band::sumPowers then fills one power per build per computed point. Percentiles of those powers,
 * shifted by the buffer's level, give the two levels at each computed point, and straight lines
 * fill the grid between them. All scratch lives in one thread_local Workspace, so later calls on a
 * thread reuse its memory and its builds.
 */
#include "calc/response/tolerance_band.h"

#include "calc/response/band_builds.h"
#include "calc/response/curves.h"
#include "calc/response/network.h"
#include "calc/response/percentiles.h"
#include "calc/value_format.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <span>
#include <stdexcept>

namespace crossover {
namespace {

using band::Draws;
using band::DrawScratch;
using band::WayKey;
using band::WayStore;
using sdomain::Rational;

// What a thread keeps between bands: each way's builds, the draws, the powers and the
// percentiles' scratch.
struct Workspace {
    PerOutputWay<WayStore> ways;
    // Laid out point by point: the power of build b at computed point k sits at k * builds + b.
    std::vector<float> powers;
    std::vector<double> lowest;
    std::vector<double> highest;
    std::vector<band::PointFactors> points;
    PercentileLevels percentiles;
    Draws draws;
    DrawScratch scratch;

    // Counts capacities, not sizes, so memory left over from a larger earlier band is included.
    [[nodiscard]] std::size_t bytes() const {
        std::size_t total = powers.capacity() * sizeof(float) +
                            (lowest.capacity() + highest.capacity()) * sizeof(double) +
                            points.capacity() * sizeof(band::PointFactors) + percentiles.bytes() +
                            draws.bytes() + scratch.bytes();
        for (const WayStore& way : ways) {
            total += way.bytes();
        }
        return total;
    }
};

Workspace& workspace() {
    // One per thread: builds drawn on one thread are never reused by another, and threads never
    // share scratch.
    thread_local Workspace kept;
    return kept;
}

// Each way's builds, drawn again only where what they follow from changed.
band::BandInput drawnWays(const FilterParts& parts, const network::FilterCells& nominal,
                          PartsChoice choice, std::size_t builds, Workspace& kept) {
    const double resistor = tolerancePercent(seriesFor(Passive::Resistor, choice)) / PercentPerUnit;
    const double capacitor =
        tolerancePercent(seriesFor(Passive::Capacitor, choice)) / PercentPerUnit;
    band::BandInput input;
    input.builds = builds;
    for (const WayRow& row : WayTable) {
        const std::size_t w = indexOf(row.way);
        // The key gathers everything a way's builds follow from: its cells, their tolerances, its
        // output stage, the two part tolerances and the number of builds. A change in any of these
        // redraws this way alone.
        WayKey key{{}, {}, parts.stagesOf(row.way).circuits(), resistor, capacitor, builds};
        for (std::size_t s = 0; s < row.sections().size(); ++s) {
            // Dereferencing is sound only because toleranceBand returns early when any nominal
            // cell is missing.
            key.cells[s] = *nominal[indexOf(row.sections()[s])];
            key.tolerances[s] = band::toleranceOf(row.sections()[s], choice);
        }
        if (kept.ways[w].key != key) {
            band::drawWay(row, key, kept.draws, kept.scratch, kept.ways[w]);
        }
        // A view into kept, so it stays valid only until this way is drawn again.
        input.ways[w] = kept.ways[w].view();
    }
    return input;
}

// The points the band is computed at: every BandStride-th point of the grid and its last. The
// percentiles change slowly along the grid, and the points between take them by straight lines
// in ln f, on which the grid is evenly spaced.
std::vector<std::size_t> computedPoints() {
    const auto grid = responseGrid();
    std::vector<std::size_t> computed;
    for (std::size_t p = 0; p < grid.size(); p += BandStride) {
        computed.push_back(p);
    }
    // With 11 grid points and a stride of 3 the loop gives 0, 3, 6 and 9, and 10 is appended here.
    // With 10 points, 9 is already last and nothing is added.
    if (const std::size_t last = grid.size() - 1; computed.empty() || computed.back() != last) {
        computed.push_back(last);
    }
    return computed;
}

// What multiplies each way at each computed point, and the buffer, whose gain is the same in every
// build: the buffer's level at each computed point.
std::vector<double> pointFactors(const FilterParts& parts, FrequencyRange range,
                                 const std::vector<std::size_t>& computed, Workspace& kept) {
    const auto grid = responseGrid();
    const Rational buffer = network::bufferRational(parts.buffer);
    std::vector<double> levels(computed.size());
    kept.points.clear();
    for (std::size_t k = 0; k < computed.size(); ++k) {
        const double frequency = grid[computed[k]];
        const auto omega = sdomain::powersAt(frequency);
        band::PointFactors point{omega[1], {}, 1.0, false, k};
        for (const WayRow& row : WayTable) {
            const std::size_t w = indexOf(row.way);
            const auto stage = network::outputStage(parts.outputs(), {}, row.way, frequency);
            // The numerator's power of s, which the way's builds leave out, at j omega.
            std::complex<double> factor = std::pow(std::complex<double>(0.0, omega[1]),
                                                   static_cast<int>(kept.ways[w].numeratorPower));
            if (stage.factor) {
                factor *= stage.factor->value;
            }
            point.factor[w] = factor;
        }
        const std::complex<double> bufferValue =
            sdomain::quotient(sdomain::fractionAt(buffer, omega));
        levels[k] = sdomain::levelDb(bufferValue);
        point.bufferPower = std::norm(bufferValue);
        // Only points inside the range take part in each build's lowest and highest power.
        point.extremes = frequency >= range.lowest && frequency <= range.highest;
        kept.points.push_back(point);
    }
    return levels;
}

} // namespace

std::size_t bandWorkspaceBytes() {
    return workspace().bytes();
}

std::optional<ToleranceBand> toleranceBand(const FilterParts& parts, FrequencyRange range,
                                           const BandOptions& options) {
    const network::FilterCells nominal = network::filterCells(parts);
    const std::optional<PartsChoice> bought = choiceOf(parts.set());
    if (!bought ||
        !std::all_of(nominal.begin(), nominal.end(), [](const auto& s) { return s.has_value(); }) ||
        !parts.outputs().summable() || options.builds == 0) {
        return std::nullopt;
    }
    const std::size_t builds = options.builds;
    Workspace& kept = workspace();
    band::BandInput input = drawnWays(parts, nominal, *bought, builds, kept);
    const std::vector<std::size_t> computed = computedPoints();
    const std::vector<double> bufferDb = pointFactors(parts, range, computed, kept);

    kept.powers.resize(computed.size() * builds);
    // Infinities are the neutral starting values for a running minimum and maximum.
    kept.lowest.assign(builds, std::numeric_limits<double>::infinity());
    kept.highest.assign(builds, -std::numeric_limits<double>::infinity());
    input.points = kept.points;
    input.powers = kept.powers.data();
    input.lowest = kept.lowest.data();
    input.highest = kept.highest.data();
    const band::Arithmetic arithmetic = options.arithmetic.value_or(band::widestArithmetic());
    band::sumPowers(input, arithmetic);

    const std::size_t gridSize = responseGrid().size();
    ToleranceBand band{std::vector<double>(gridSize), std::vector<double>(gridSize),
                       std::vector<double>(builds), std::vector<double>(builds)};
    for (std::size_t k = 0; k < computed.size(); ++k) {
        const std::size_t p = computed[k];
        const auto atPoint = std::span<const float>(kept.powers).subspan(k * builds, builds);
        const auto [low, high] =
            kept.percentiles.levelsDb(atPoint, BandLowPercentile, BandHighPercentile, arithmetic);
        // The buffer's gain is the same in every build, so adding its level after taking the
        // percentile gives the same result as scaling every build's power first.
        band.lowDb[p] = bufferDb[k] + low;
        band.highDb[p] = bufferDb[k] + high;
    }
    std::copy(kept.lowest.begin(), kept.lowest.end(), band.buildLowestPower.begin());
    std::copy(kept.highest.begin(), kept.highest.end(), band.buildHighestPower.begin());
    for (std::size_t k = 0; k + 1 < computed.size(); ++k) {
        const std::size_t from = computed[k];
        const std::size_t to = computed[k + 1];
        for (std::size_t p = from + 1; p < to; ++p) {
            // The grid is evenly spaced in ln f, so a straight line in index is a straight line in
            // ln f. For example, from 3 to 6, point 4 takes a share of 1/3.
            const double share = static_cast<double>(p - from) / static_cast<double>(to - from);
            for (auto* level : {&band.lowDb, &band.highDb}) {
                (*level)[p] = (*level)[from] + share * ((*level)[to] - (*level)[from]);
            }
        }
    }
    return band;
}

} // namespace crossover
