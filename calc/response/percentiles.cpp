#include "calc/response/percentiles.h"

#include "calc/s_domain.h"
#include "calc/value_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The values beyond each threshold, in their order, at the front of `first` and `second`; how
// many each holds. Both are written whether a value is kept or not, and kept by moving on: no
// branch to mispredict.
struct Kept {
    std::size_t firsts = 0;
    std::size_t seconds = 0;
};

template <bool FirstFromTop, bool SecondFromTop>
Kept keepBeyond(std::span<const float> values, std::array<float, 2> thresholds, float* first,
                float* second) {
    Kept kept;
    for (const float value : values) {
        first[kept.firsts] = value;
        second[kept.seconds] = value;
        kept.firsts += static_cast<std::size_t>(FirstFromTop ? value >= thresholds[0]
                                                             : value <= thresholds[0]);
        kept.seconds += static_cast<std::size_t>(SecondFromTop ? value >= thresholds[1]
                                                               : value <= thresholds[1]);
    }
    return kept;
}

#if defined(__x86_64__)
// The same sixteen values at a time: each vector's kept values packed to its front and the whole
// vector stored, the next store starting where the kept ones end (the buffers have a vector's room
// to spare). The comparisons are the scalar ones, false for NaN like them.
constexpr std::size_t Lanes = 16;

template <bool FirstFromTop, bool SecondFromTop>
[[gnu::target("avx512f,popcnt")]] Kept keepBeyondAvx512(std::span<const float> values,
                                                        std::array<float, 2> thresholds,
                                                        float* first, float* second) {
    constexpr int FirstSide = FirstFromTop ? _CMP_GE_OQ : _CMP_LE_OQ;
    constexpr int SecondSide = SecondFromTop ? _CMP_GE_OQ : _CMP_LE_OQ;
    const __m512 firstThreshold = _mm512_set1_ps(thresholds[0]);
    const __m512 secondThreshold = _mm512_set1_ps(thresholds[1]);
    Kept kept;
    for (std::size_t i = 0; i < values.size(); i += Lanes) {
        const std::size_t left = values.size() - i;
        const auto lanes = static_cast<__mmask16>(left >= Lanes ? 0xFFFFU : (1U << left) - 1U);
        const __m512 vector = _mm512_maskz_loadu_ps(lanes, values.data() + i);
        const __mmask16 firsts = _mm512_mask_cmp_ps_mask(lanes, vector, firstThreshold, FirstSide);
        const __mmask16 seconds =
            _mm512_mask_cmp_ps_mask(lanes, vector, secondThreshold, SecondSide);
        _mm512_storeu_ps(first + kept.firsts, _mm512_maskz_compress_ps(firsts, vector));
        _mm512_storeu_ps(second + kept.seconds, _mm512_maskz_compress_ps(seconds, vector));
        kept.firsts += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(firsts)));
        kept.seconds += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(seconds)));
    }
    return kept;
}
#else
constexpr std::size_t Lanes = 1;
#endif

template <bool FirstFromTop, bool SecondFromTop>
Kept keepBeyond(std::span<const float> values, std::array<float, 2> thresholds, float* first,
                float* second, band::Arithmetic arithmetic) {
#if defined(__x86_64__)
    if (arithmetic == band::Arithmetic::Avx512) {
        return keepBeyondAvx512<FirstFromTop, SecondFromTop>(values, thresholds, first, second);
    }
#endif
    (void)arithmetic;
    return keepBeyond<FirstFromTop, SecondFromTop>(values, thresholds, first, second);
}

} // namespace

std::pair<double, double> PercentileLevels::levelsDb(std::span<const float> values,
                                                     double lowPercentile, double highPercentile,
                                                     band::Arithmetic arithmetic) {
    const std::array ranks{ranksOf(lowPercentile, values.size()),
                           ranksOf(highPercentile, values.size())};
    sample_.clear();
    for (std::size_t i = 0; i < values.size(); i += SampleStride) {
        sample_.push_back(values[i]);
    }
    const std::array thresholds{threshold(sample_, ranks[0]), threshold(sample_, ranks[1])};
    first_.resize(values.size() + Lanes);
    second_.resize(values.size() + Lanes);
    Kept kept;
    if (ranks[0].fromTop) {
        kept = ranks[1].fromTop ? keepBeyond<true, true>(values, thresholds, first_.data(),
                                                         second_.data(), arithmetic)
                                : keepBeyond<true, false>(values, thresholds, first_.data(),
                                                          second_.data(), arithmetic);
    } else {
        kept = ranks[1].fromTop ? keepBeyond<false, true>(values, thresholds, first_.data(),
                                                          second_.data(), arithmetic)
                                : keepBeyond<false, false>(values, thresholds, first_.data(),
                                                           second_.data(), arithmetic);
    }
    return {level(ranks[0], values, first_, kept.firsts),
            level(ranks[1], values, second_, kept.seconds)};
}

std::size_t PercentileLevels::bytes() const {
    return (sample_.capacity() + first_.capacity() + second_.capacity()) * sizeof(float);
}

} // namespace crossover
