#include "calc/response/extremes.h"

#include "calc/response/curves.h"
#include "calc/response/line_search.h"
#include "calc/response/network.h"
#include "calc/value_format.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace crossover {
namespace {

using search::Found;

// The extremes' scan and refinement: 48 points per decade, then down to a ratio of 1 + 1e-7.
constexpr double ExtremesPerDecade = 48.0;
constexpr double ExtremesBracket = 1e-7;

// One scan serves both extremes: each is then refined between the neighbours of its best point.
template <class F> LevelExtremes audibleExtremes(const F& levelAt) {
    const double low = std::log(AudibleLowest);
    const double high = std::log(AudibleHighest);
    const auto level = [&](double lnF) { return levelAt(std::exp(lnF)); };
    const auto negated = [&](double lnF) { return -level(lnF); };
    const double intervals = std::ceil((high - low) / std::numbers::ln10 * ExtremesPerDecade);
    const double step = (high - low) / intervals;
    const auto count = static_cast<int>(intervals);
    Found largest{low, level(low)};
    Found smallest = largest;
    for (int i = 1; i <= count; ++i) {
        const double at = i == count ? high : low + step * static_cast<double>(i);
        const double value = level(at);
        if (value > largest.value) {
            largest = {at, value};
        }
        if (value < smallest.value) {
            smallest = {at, value};
        }
    }
    const auto refine = [&](const auto& f, Found best) {
        return search::refined(f, best, std::max(low, best.at - step),
                               std::min(high, best.at + step), ExtremesBracket);
    };
    largest = refine(level, largest);
    const Found lowest = refine(negated, Found{smallest.at, -smallest.value});
    return {largest.value, std::exp(largest.at), -lowest.value, std::exp(lowest.at)};
}

} // namespace

std::optional<LevelExtremes> sumExtremes(const FilterParts& parts) {
    const network::CompiledFilter filter = network::compile(parts);
    if (!network::shownWays(filter)[indexOf(Way::Sum)]) {
        return std::nullopt;
    }
    return audibleExtremes([&](double frequency) {
        return sdomain::levelDb(network::wayPoints(filter, frequency)[indexOf(Way::Sum)]->value);
    });
}

std::optional<LevelExtremes> pairExtremes(const FilterParts& parts, SectionId section) {
    const SectionId partner = pairPartner(section);
    if (!parts.section(section) || !parts.section(partner)) {
        return std::nullopt;
    }
    const auto inPair = [&](SectionId id) { return id == section || id == partner; };
    const network::CompiledFilter filter = network::compile(parts);
    // Each way through the pair's sections alone, the others passed straight through; a way
    // that meets neither brings nothing.
    return audibleExtremes([&](double frequency) {
        const sdomain::Powers omega = sdomain::powersAt(frequency);
        const std::complex<double> buffer = pointAt(filter.buffer, omega).value;
        PerOutputWay<std::complex<double>> ways{};
        for (const WayRow& row : WayTable) {
            if (std::any_of(row.sections().begin(), row.sections().end(), inPair)) {
                const auto stage =
                    network::outputStage(filter.outputs, filter.stages[indexOf(row.way)], row.way,
                                         frequency)
                        .as<std::complex<double>>([](const sdomain::Point& p) { return p.value; });
                ways[indexOf(row.way)] = network::throughWay(
                    row, buffer,
                    [&](SectionId id) {
                        return inPair(id) ? network::sectionPoint(filter, id, omega)->value
                                          : std::complex<double>{1.0};
                    },
                    stage);
            }
        }
        return sdomain::levelDb(network::sumOfWays(ways));
    });
}

namespace {

// The level in dB at a percentile of a set of power gains, between the two nearest ranks: the two
// ranks found without sorting the builds (the one below in place, the one above the smallest of
// those after it), and only they taken to decibels.
double percentileDbOf(std::vector<double> powers, double percentile) {
    const double rank = percentile / PercentPerUnit * static_cast<double>(powers.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, powers.size() - 1);
    const auto at = powers.begin() + static_cast<std::ptrdiff_t>(below);
    std::nth_element(powers.begin(), at, powers.end());
    const double lower = sdomain::powerDb(*at);
    const double upper =
        above == below ? lower : sdomain::powerDb(*std::min_element(at + 1, powers.end()));
    return lower + (rank - static_cast<double>(below)) * (upper - lower);
}

} // namespace

LevelExtremes bandExtremes(const ToleranceBand& band) {
    constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
    if (band.buildLowestPower.empty() || band.buildHighestPower.empty()) {
        return {Unknown, Unknown, Unknown, Unknown};
    }
    return {percentileDbOf(band.buildHighestPower, BandHighPercentile), Unknown,
            percentileDbOf(band.buildLowestPower, BandLowPercentile), Unknown};
}

} // namespace crossover
