#include "calc/response/percentiles.h"

#include "calc/response/s_domain.h"
#include "calc/value_format.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace crossover {
namespace {

// A percentile of a set lies between two neighbouring ranks: the ranks below and above it
// counted from the end the percentile is nearer, and how far it lies between them.
struct Ranks {
    std::size_t nearer;  // from that end
    std::size_t farther; // the next one in, or the same at the set's middle
    double share;        // of the way from the rank below to the rank above
    bool fromTop;
};

Ranks ranksOf(double percentile, std::size_t count) {
    const double rank = percentile / PercentPerUnit * static_cast<double>(count - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, count - 1);
    const double share = rank - static_cast<double>(below);
    if (below < count / 2) {
        return {below, above, share, false};
    }
    // From the top the rank above comes first.
    return {count - 1 - above, count - 1 - below, share, true};
}

// The level at a percentile from the values at its two ranks, in ascending order.
double levelBetween(const Ranks& ranks, float lower, float upper) {
    const double lowerDb = sdomain::powerDb(static_cast<double>(lower));
    const double upperDb = sdomain::powerDb(static_cast<double>(upper));
    return lowerDb + ranks.share * (upperDb - lowerDb);
}

// Both percentiles of a point's powers, each sought among the values beyond a threshold: a
// sample of every SampleStride-th value puts it SampleMargin times as far in as the ranks, which
// holds them but for a chance, when the whole set is searched instead.
constexpr std::size_t SampleStride = 32;
constexpr std::size_t SampleMargin = 3;

// The sample's value SampleMargin times as far in as the ranks, from their end; infinitely far
// out (nothing beyond it) when the sample is too small to say.
float threshold(std::vector<float>& sample, const Ranks& ranks) {
    const std::size_t at = (ranks.farther + 1) * SampleMargin / SampleStride;
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    if (at >= sample.size()) {
        return ranks.fromTop ? Infinity : -Infinity;
    }
    const auto nth = sample.begin() + static_cast<std::ptrdiff_t>(at);
    if (ranks.fromTop) {
        std::nth_element(sample.begin(), nth, sample.end(), std::greater<>());
    } else {
        std::nth_element(sample.begin(), nth, sample.end());
    }
    return *nth;
}

// The level at a percentile from the values on its side of the threshold (count of them at the
// front of `side`), or from the whole set when too few lie there.
double level(const Ranks& ranks, std::span<const float> values, std::vector<float>& side,
             std::size_t count) {
    if (count <= ranks.farther) {
        std::copy(values.begin(), values.end(), side.begin());
        count = values.size();
    }
    const auto first = side.begin();
    const auto end = first + static_cast<std::ptrdiff_t>(count);
    const auto nearer = first + static_cast<std::ptrdiff_t>(ranks.nearer);
    float a = 0.0F;
    float b = 0.0F;
    if (ranks.fromTop) {
        std::nth_element(first, nearer, end, std::greater<>());
        a = *nearer;
        b = ranks.farther == ranks.nearer ? a : *std::max_element(nearer + 1, end);
        return levelBetween(ranks, b, a);
    }
    std::nth_element(first, nearer, end);
    a = *nearer;
    b = ranks.farther == ranks.nearer ? a : *std::min_element(nearer + 1, end);
    return levelBetween(ranks, a, b);
}

} // namespace

std::pair<double, double> PercentileLevels::levelsDb(std::span<const float> values,
                                                     double lowPercentile, double highPercentile) {
    const std::array ranks{ranksOf(lowPercentile, values.size()),
                           ranksOf(highPercentile, values.size())};
    sample_.clear();
    for (std::size_t i = 0; i < values.size(); i += SampleStride) {
        sample_.push_back(values[i]);
    }
    const std::array thresholds{threshold(sample_, ranks[0]), threshold(sample_, ranks[1])};
    first_.resize(values.size());
    second_.resize(values.size());
    std::size_t firsts = 0;
    std::size_t seconds = 0;
    const auto scan = [&]<bool FirstFromTop, bool SecondFromTop>() {
        // Written whether kept or not, and kept by moving on: no branch to mispredict.
        for (const float value : values) {
            first_[firsts] = value;
            second_[seconds] = value;
            firsts += static_cast<std::size_t>(FirstFromTop ? value >= thresholds[0]
                                                            : value <= thresholds[0]);
            seconds += static_cast<std::size_t>(SecondFromTop ? value >= thresholds[1]
                                                              : value <= thresholds[1]);
        }
    };
    if (ranks[0].fromTop) {
        ranks[1].fromTop ? scan.operator()<true, true>() : scan.operator()<true, false>();
    } else {
        ranks[1].fromTop ? scan.operator()<false, true>() : scan.operator()<false, false>();
    }
    return {level(ranks[0], values, first_, firsts), level(ranks[1], values, second_, seconds)};
}

std::size_t PercentileLevels::bytes() const {
    return (sample_.capacity() + first_.capacity() + second_.capacity()) * sizeof(float);
}

} // namespace crossover
