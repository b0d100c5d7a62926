#include "calc/standard_values.h"
#include "calc/two_part_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// The pair found by trying every pair of E24 values from three decades below the ideal's to one
// above, counted in whole hundredths of the lowest decade so that equal sums compare equal; sums
// whose distances differ by the ideal's own rounding alone are equally close.
constexpr double EquallyClose = 1e-9;

struct Pair {
    double larger;
    double smaller;
};

Pair bruteForce(double ideal) {
    constexpr int DecadesBelow = 3;
    constexpr int Decades = 5;
    const int decade = static_cast<int>(std::floor(std::log10(ideal)));
    const double unit = std::pow(10.0, decade - DecadesBelow - 2);
    std::vector<std::int64_t> values;
    std::int64_t scale = 1;
    for (int d = 0; d < Decades; ++d) {
        for (const double mantissa : crossover::seriesValues(crossover::Series::E24)) {
            values.push_back(std::llround(mantissa * 100.0) * scale);
        }
        scale *= 10;
    }
    const double target = ideal / unit;
    std::int64_t bestLarger = 0;
    std::int64_t bestSmaller = 0;
    double best = std::numeric_limits<double>::infinity();
    for (const std::int64_t larger : values) {
        for (const std::int64_t smaller : values) {
            if (smaller > larger || smaller * 10 < larger) {
                continue;
            }
            const double distance = std::abs(static_cast<double>(larger + smaller) - target);
            if (distance < best - EquallyClose ||
                (distance <= best + EquallyClose &&
                 (larger > bestLarger || (larger == bestLarger && smaller > bestSmaller)))) {
                best = std::min(best, distance);
                bestLarger = larger;
                bestSmaller = smaller;
            }
        }
    }
    return {static_cast<double>(bestLarger) * unit, static_cast<double>(bestSmaller) * unit};
}

class TwoPartValueTest : public ::testing::TestWithParam<double> {};

TEST_P(TwoPartValueTest, IsThePairEveryPairTriedFinds) {
    const double ideal = GetParam();
    const auto found = crossover::twoPartValue(ideal);
    ASSERT_TRUE(found);
    const Pair expected = bruteForce(ideal);
    // The brute force scales by an inexact power of ten: the same pair within rounding.
    EXPECT_NEAR(found->larger, expected.larger, expected.larger * 1e-12);
    EXPECT_NEAR(found->smaller, expected.smaller, expected.smaller * 1e-12);
    EXPECT_DOUBLE_EQ(found->total, found->larger + found->smaller);
    EXPECT_GE(found->smaller * 10.0, found->larger * (1.0 - 1e-12));
    EXPECT_LE(found->smaller, found->larger);
}

// Design outputs, decade edges and values just either side of them, standard values (which a pair
// can only approach), and the ends of the range.
INSTANTIATE_TEST_SUITE_P(Ideals, TwoPartValueTest,
                         ::testing::Values(3751.3179, 7.502636e-9, 22507.908, 45015.816, 562.7,
                                           1.197e-12, 112.54e6, 1.0, 0.999999, 1.00001, 9.99, 10.0,
                                           1.1, 2.0, 4.7e3, 9.1e-6, 8.9, 1.21, 5.55e5, 2.595, 1.055,
                                           1e-15, 1e15));

struct KnownCase {
    double ideal;
    double larger;
    double smaller;
    double total;
    double deviationPercent;
};

// 3 k + 750 is the only pair making 3750; 7.5 n is made by 6.2 + 1.3, 5.1 + 2.4 and 3.9 + 3.6,
// and 2 by 1.8 + 0.2 and 1 + 1: the larger first part wins. 2.595 lies halfway between
// 2.2 + 0.39 and 1.6 + 1, whichever way its double rounds.
TEST(TwoPartValue, KnownPairs) {
    for (const auto& c :
         {KnownCase{3751.3179, 3000.0, 750.0, 3750.0, -0.035132},
          KnownCase{7.502636e-9, 6.2e-9, 1.3e-9, 7.5e-9, -0.035134},
          KnownCase{2.0, 1.8, 0.2, 2.0, 0.0}, KnownCase{2.595, 2.2, 0.39, 2.59, -0.192678}}) {
        const auto found = crossover::twoPartValue(c.ideal);
        ASSERT_TRUE(found) << c.ideal;
        EXPECT_DOUBLE_EQ(found->larger, c.larger) << c.ideal;
        EXPECT_DOUBLE_EQ(found->smaller, c.smaller) << c.ideal;
        EXPECT_DOUBLE_EQ(found->total, c.total) << c.ideal;
        EXPECT_NEAR(found->deviationPercent, c.deviationPercent, 1e-6) << c.ideal;
    }
}

TEST(TwoPartValue, NothingOutsideTheRange) {
    for (const double ideal :
         {0.0, -3750.0, 9e-16, 1.1e15, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(crossover::twoPartValue(ideal)) << ideal;
    }
}

} // namespace
