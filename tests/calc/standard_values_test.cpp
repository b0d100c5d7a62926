/*
 * Checks the E-series tables and crossover::nearestStandardValue. That function picks the series
 * value nearest an ideal on a log scale, in any decade, and reports its deviation from the ideal
 * in percent. The series tests check each table's shape and that coarser series lie inside finer
 * ones. The rest check the pick and its deviation on exact, rounded and out-of-range inputs.
 */
#include "calc/standard_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>

namespace {

using crossover::Series;
using enum crossover::Series;

// Passing less_equal makes is_sorted fail on equal neighbours as well as falling ones, so the
// values must rise strictly.
TEST(StandardSeries, EachDecadeHasItsNamedCountAscendingFromOneToBelowTen) {
    for (const Series series : crossover::AllSeries) {
        const auto values = crossover::seriesValues(series);
        const auto name = crossover::seriesName(series);
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(name.front(), 'E');
        EXPECT_EQ(name.substr(1), std::to_string(values.size()));
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.front(), 1.0);
        EXPECT_LT(values.back(), 10.0);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), std::less_equal<>{}))
            << "not strictly ascending";
    }
}

// Only these pairs are checked, and each coarser value must be found exactly in the finer table.
TEST(StandardSeries, EachCoarserSeriesIsPartOfTheFinerOne) {
    for (const auto& [coarser, finer] :
         {std::pair{E6, E12}, std::pair{E12, E24}, std::pair{E48, E96}, std::pair{E96, E192}}) {
        const auto finerValues = crossover::seriesValues(finer);
        for (const double value : crossover::seriesValues(coarser)) {
            EXPECT_TRUE(std::binary_search(finerValues.begin(), finerValues.end(), value))
                << value << " of " << crossover::seriesName(coarser) << " is missing from "
                << crossover::seriesName(finer);
        }
    }
}

// Every value of every series, in every decade, written as a decimal and read back: it is its own
// nearest value, exactly, with no deviation, however its decimal rounds in binary.
TEST(NearestStandardValue, EveryStandardValueIsItsOwnNearestInEveryDecade) {
    // The decades run from 1e-15 to just below 1e15. NoStandardValueTest rejects inputs just
    // outside them, 9.9e-16 and 1.01e15.
    constexpr int LowestDecade = -15;
    constexpr int HighestDecade = 14;
    for (const Series series : crossover::AllSeries) {
        for (const double mantissa : crossover::seriesValues(series)) {
            // Rounding to whole hundredths writes a mantissa such as 4.7 as 470 even if its double
            // times 100 lands a hair off a whole number.
            const auto hundredths = std::lround(mantissa * 100.0);
            for (int decade = LowestDecade; decade <= HighestDecade; ++decade) {
                // 4.7 at decade 3 becomes "470e1", the decimal 4700. from_chars then gives the
                // double nearest that decimal, as a typed reading would.
                const std::string text =
                    std::to_string(hundredths) + "e" + std::to_string(decade - 2);
                double exact = 0.0;
                std::from_chars(text.data(), text.data() + text.size(), exact);
                const auto nearest = crossover::nearestStandardValue(exact, series);
                ASSERT_TRUE(nearest) << text;
                EXPECT_EQ(nearest->value, exact) << text << " in " << crossover::seriesName(series);
                EXPECT_EQ(nearest->deviationPercent, 0.0) << text;
            }
        }
    }
}

// deviationPercent is (value - ideal) / ideal × 100. 9600 to 10000 gives 400 / 9600 = 4.1667 %,
// and 8.3 to 8.2 gives -1.2048 %.
struct NearestCase {
    double ideal;
    Series series;
    double value;
    double deviationPercent;
};

// Names a failing case by its ideal and series.
void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.ideal << " in " << crossover::seriesName(c.series);
}

class NearestStandardValueTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestStandardValueTest, IsTheNearestOnALogScale) {
    const auto& c = GetParam();
    const auto nearest = crossover::nearestStandardValue(c.ideal, c.series);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->value, c.value); // the clean decimal, not a near miss
    EXPECT_NEAR(nearest->deviationPercent, c.deviationPercent, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestStandardValueTest,
    ::testing::Values(
        // Across a decade's upper edge, both ways up the scale.
        NearestCase{9600.0, E24, 10000.0, 4.166666667}, NearestCase{0.96, E24, 1.0, 4.166666667},
        NearestCase{9.99e14, E24, 1e15, 0.100100100},
        // The ratio decides, not the difference: 44.98 k is nearer 43 k but 47 k is the smaller
        // step; 1.22 and 1.23 lie either side of sqrt(1.0 * 1.5), both below 1.25.
        NearestCase{44980.0, E24, 47000.0, 4.490884838}, NearestCase{1.22, E6, 1.0, -18.032786885},
        NearestCase{1.23, E6, 1.5, 21.951219512},
        // Values the standard lists away from the rounded powers of ten.
        NearestCase{2.9, E24, 3.0, 3.448275862}, NearestCase{4.6, E24, 4.7, 2.173913043},
        NearestCase{8.3, E24, 8.2, -1.204819277}, NearestCase{9.19, E192, 9.2, 0.108813928},
        // Exact values stay exact at any scale.
        NearestCase{1000.0, E96, 1000.0, 0.0}, NearestCase{4.7e-9, E12, 4.7e-9, 0.0},
        NearestCase{1e-15, E6, 1e-15, 0.0}, NearestCase{1e15, E192, 1e15, 0.0},
        // A 10 nF, 500 Hz high-pass section's resistors.
        NearestCase{22507.908, E24, 22000.0, -2.256576},
        NearestCase{45015.816, E24, 47000.0, 4.407749},
        NearestCase{22507.908, E96, 22600.0, 0.409154},
        NearestCase{45015.816, E96, 45300.0, 0.631298}));

class NoStandardValueTest : public ::testing::TestWithParam<double> {};

// Each input must be refused in every series, not just one.
TEST_P(NoStandardValueTest, GivesNothing) {
    for (const Series series : crossover::AllSeries) {
        EXPECT_FALSE(crossover::nearestStandardValue(GetParam(), series))
            << crossover::seriesName(series);
    }
}

// Zero of either sign, negatives, NaN, both infinities, the smallest subnormal, and values just
// past 1e-15 and 1e15 or far beyond them give no value.
INSTANTIATE_TEST_SUITE_P(Cases, NoStandardValueTest,
                         ::testing::Values(0.0, -0.0, -4.7,
                                           std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::denorm_min(), 9.9e-16,
                                           1.01e15, 1e300));

} // namespace
