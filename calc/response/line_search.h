// Searching a level along ln f: the largest value of a function by golden-section search, and
// the largest on a scan refined between the best point's neighbours.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crossover::search {

inline constexpr double InverseGoldenRatio = 1.0 / std::numbers::phi;

// Where f is largest between low and high (ln f), by golden-section search down to a bracket of
// `bracket`.
template <class F> double goldenMaximum(const F& f, double low, double high, double bracket) {
    double left = high - InverseGoldenRatio * (high - low);
    double right = low + InverseGoldenRatio * (high - low);
    double leftValue = f(left);
    double rightValue = f(right);
    while (high - low > bracket) {
        if (leftValue > rightValue) {
            high = right;
            right = left;
            rightValue = leftValue;
            left = high - InverseGoldenRatio * (high - low);
            leftValue = f(left);
        } else {
            low = left;
            left = right;
            leftValue = rightValue;
            right = low + InverseGoldenRatio * (high - low);
            rightValue = f(right);
        }
    }
    return (low + high) / 2.0;
}

struct Found {
    double at; // ln f
    double value;
};

// The best of `best` and the largest f refined between low and high.
template <class F> Found refined(const F& f, Found best, double low, double high, double bracket) {
    const double at = goldenMaximum(f, low, high, bracket);
    const double value = f(at);
    return value > best.value ? Found{at, value} : best;
}

// The number of intervals of a scan from low to high (ln f) at `perDecade` points per decade.
[[nodiscard]] inline double scanIntervals(double low, double high, double perDecade) {
    return std::max(1.0, std::ceil((high - low) / std::numbers::ln10 * perDecade));
}

// The largest f on a scan of `perDecade` points per decade from low to high (ln f, both
// included), refined between the best point's neighbours to a bracket of `bracket`.
template <class F>
Found scanMaximum(const F& f, double low, double high, double perDecade, double bracket) {
    const double intervals = scanIntervals(low, high, perDecade);
    const double step = (high - low) / intervals;
    const auto count = static_cast<int>(intervals);
    Found best{low, f(low)};
    for (int i = 1; i <= count; ++i) {
        const double at = i == count ? high : low + step * static_cast<double>(i);
        const double value = f(at);
        if (value > best.value) {
            best = {at, value};
        }
    }
    return refined(f, best, std::max(low, best.at - step), std::min(high, best.at + step), bracket);
}

} // namespace crossover::search
