// The tolerance band's pieces: the sum of the ways' rational functions for a block of builds
// against a plain complex computation, on every instruction set the processor has; the
// percentiles against a sorted copy; the whole band the same to the last bit on every instruction
// set and every compiler; and its sampling error at the program's number of builds.
#include "calc/drivers/driver_curve.h"
#include "calc/response/band_kernel.h"
#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/percentiles.h"
#include "calc/response/tolerance_band.h"
#include "calc/s_domain.h"
#include "calc/stages/way_stages.h"
#include "driver_models.h"
#include "filter_design_fixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using crossover::band::Arithmetic;
using crossover::band::BandInput;
using crossover::band::PointFactors;
using crossover::band::WayBuilds;

// ---- The sum of the ways for many builds ----

struct KernelCase {
    std::string name;
    std::size_t builds;
    std::array<std::size_t, crossover::OutputWayCount> denominatorTerms;
    std::array<std::size_t, crossover::OutputWayCount> numeratorTerms;
};

void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << c.name;
}

class SumPowersTest : public ::testing::TestWithParam<KernelCase> {};

// Random ways whose coefficients look like a crossover's (time constants of a few hundred
// microseconds and their powers), summed at a few frequencies by each instruction set and by
// std::complex here.
TEST_P(SumPowersTest, MatchesAComplexComputation) {
    const auto& c = GetParam();
    std::mt19937_64 generator(7);
    std::uniform_real_distribution<double> scale(0.5, 2.0);
    constexpr double TimeConstant = 3e-4;
    std::vector<std::vector<double>> storage;
    BandInput input;
    input.builds = c.builds;
    const auto column = [&](double typical) {
        auto& values = storage.emplace_back(c.builds);
        for (double& v : values) {
            v = typical * scale(generator);
        }
        return values.data();
    };
    storage.reserve(64);
    for (std::size_t w = 0; w < crossover::OutputWayCount; ++w) {
        WayBuilds& way = input.ways[w];
        way.denominatorTerms = c.denominatorTerms[w];
        way.numeratorTerms = c.numeratorTerms[w];
        for (std::size_t k = 1; k < way.denominatorTerms; ++k) {
            way.denominator[k] = column(std::pow(TimeConstant, static_cast<double>(k)));
        }
        for (std::size_t k = 0; k < way.numeratorTerms; ++k) {
            way.numerator[k] = column(std::pow(-TimeConstant, static_cast<double>(k)));
        }
    }
    std::vector<PointFactors> points;
    for (const double frequency : {20.0, 530.0, 3000.0, 20e3}) {
        PointFactors point;
        point.omega = 2.0 * std::numbers::pi * frequency;
        point.factor = {std::polar(1.0, 0.3), std::complex<double>(-1.0, 0.0),
                        std::polar(0.5, -2.0)};
        point.bufferPower = 0.8;
        point.extremes = frequency <= 3000.0;
        point.row = points.size();
        points.push_back(point);
    }
    input.points = points;

    std::vector<std::complex<double>> expected(points.size() * c.builds);
    for (std::size_t p = 0; p < points.size(); ++p) {
        const std::complex<double> s(0.0, points[p].omega);
        for (std::size_t b = 0; b < c.builds; ++b) {
            std::complex<double> sum;
            for (std::size_t w = 0; w < crossover::OutputWayCount; ++w) {
                const WayBuilds& way = input.ways[w];
                std::complex<double> numerator;
                std::complex<double> denominator = 1.0;
                std::complex<double> power = 1.0;
                for (std::size_t k = 0; k < way.denominatorTerms; ++k) {
                    if (k > 0) {
                        denominator += way.denominator[k][b] * power;
                    }
                    if (k < way.numeratorTerms) {
                        numerator += way.numerator[k][b] * power;
                    }
                    power *= s;
                }
                sum += points[p].factor[w] * numerator / denominator;
            }
            expected[p * c.builds + b] = sum;
        }
    }

    std::vector<float> baseline;
    for (const Arithmetic arithmetic : crossover::band::availableArithmetic()) {
        SCOPED_TRACE(std::string(crossover::band::arithmeticName(arithmetic)));
        std::vector<float> powers(points.size() * c.builds);
        std::vector<double> lowest(c.builds, std::numeric_limits<double>::infinity());
        std::vector<double> highest(c.builds, -std::numeric_limits<double>::infinity());
        input.powers = powers.data();
        input.lowest = lowest.data();
        input.highest = highest.data();
        crossover::band::sumPowers(input, arithmetic);
        for (std::size_t b = 0; b < c.builds; ++b) {
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            for (std::size_t p = 0; p < points.size(); ++p) {
                const double want = std::norm(expected[p * c.builds + b]);
                ASSERT_NEAR(powers[p * c.builds + b], want, 1e-6 * want) << b << ", " << p;
                if (points[p].extremes) {
                    low = std::min(low, want * points[p].bufferPower);
                    high = std::max(high, want * points[p].bufferPower);
                }
            }
            ASSERT_NEAR(lowest[b], low, 1e-9 * low) << b;
            ASSERT_NEAR(highest[b], high, 1e-9 * high) << b;
        }
        if (baseline.empty()) {
            baseline = powers;
        } else {
            EXPECT_EQ(powers, baseline) << "not the same to the last bit";
        }
    }
}

// A block holds 128 builds: one build, a block and a build either side of it, several blocks.
INSTANTIATE_TEST_SUITE_P(Cases, SumPowersTest,
                         ::testing::Values(KernelCase{"OneBuild", 1, {5, 9, 5}, {1, 1, 1}},
                                           KernelCase{"JustUnderABlock", 127, {5, 9, 5}, {1, 1, 1}},
                                           KernelCase{"ABlock", 128, {5, 9, 5}, {1, 1, 1}},
                                           KernelCase{"JustOverABlock", 129, {5, 9, 5}, {1, 1, 1}},
                                           KernelCase{"AllPassStages", 300, {7, 13, 6}, {3, 5, 2}},
                                           KernelCase{"OneWayDelayed", 300, {9, 9, 5}, {5, 1, 1}}),
                         [](const auto& test) { return test.param.name; });

// ---- The percentiles ----

struct PercentileCase {
    std::string name;
    std::vector<float> values;
};

void PrintTo(const PercentileCase& c, std::ostream* os) {
    *os << c.name;
}

// The level at a percentile the plain way: sort, and go between the two nearest ranks.
double sortedLevelDb(std::vector<float> values, double percentile) {
    std::sort(values.begin(), values.end());
    const double rank = percentile / 100.0 * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double lower = crossover::sdomain::powerDb(static_cast<double>(values[below]));
    const double upper = crossover::sdomain::powerDb(static_cast<double>(values[above]));
    return lower + (rank - static_cast<double>(below)) * (upper - lower);
}

std::vector<float> randomValues(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::lognormal_distribution<float> spread(0.0F, 0.1F);
    std::vector<float> values(count);
    std::generate(values.begin(), values.end(), [&] { return spread(generator); });
    return values;
}

// The smallest values all where a sample of every 16th or 32nd value looks, so that the
// threshold it gives lets too few through and the whole set is searched.
std::vector<float> hiddenTails(std::size_t count) {
    std::vector<float> values = randomValues(count, 5);
    for (std::size_t i = 0; i < count; i += 16) {
        values[i] = 1e-3F * (1.0F + static_cast<float>(i) * 1e-6F);
    }
    return values;
}

class PercentileTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(PercentileTest, MatchesASortedCopy) {
    const auto& values = GetParam().values;
    crossover::PercentileLevels levels;
    for (const auto arithmetic : crossover::band::availableArithmetic()) {
        for (const auto& [low, high] : {std::pair{1.0, 99.0}, std::pair{0.0, 100.0},
                                        std::pair{50.0, 50.0}, std::pair{25.0, 75.0}}) {
            SCOPED_TRACE(std::string(crossover::band::arithmeticName(arithmetic)) + ", " +
                         std::to_string(low) + " and " + std::to_string(high));
            const auto [lowDb, highDb] = levels.levelsDb(values, low, high, arithmetic);
            EXPECT_EQ(lowDb, sortedLevelDb(values, low));
            EXPECT_EQ(highDb, sortedLevelDb(values, high));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentileTest,
    ::testing::Values(PercentileCase{"One", {2.0F}}, PercentileCase{"Two", {3.0F, 1.0F}},
                      PercentileCase{"Few", randomValues(7, 1)},
                      PercentileCase{"Thousand", randomValues(1000, 2)},
                      PercentileCase{"TenThousand", randomValues(10000, 3)},
                      PercentileCase{"AllEqual", std::vector<float>(5000, 0.25F)},
                      PercentileCase{"Ascending",
                                     [] {
                                         auto v = randomValues(10000, 4);
                                         std::sort(v.begin(), v.end());
                                         return v;
                                     }()},
                      PercentileCase{"HiddenTails", hiddenTails(10000)},
                      // Not a whole number of vectors: the last one partly filled.
                      PercentileCase{"OddLength", randomValues(10007, 6)}),
    [](const auto& test) { return test.param.name; });

// ---- The whole band ----

crossover::FilterParts realisticParts() {
    return crossover::filterParts(pellix_test::filterDesign(pellix_test::RealisticTexts).sections,
                                  crossover::PartSet::Fine);
}

// Three drivers, a delay that takes two all-pass stages, levels and an inverted way: every kind
// of factor and numerator the band multiplies.
crossover::FilterParts alignedParts() {
    crossover::WayOutputs outputs;
    outputs.acoustic = true;
    outputs.alignment = {crossover::WayAlignment{-4.0, 58.0, 0.0, false},
                         crossover::WayAlignment{-1.0, 0.0, 20.0, true}, crossover::WayAlignment{}};
    const auto grid = crossover::responseGrid();
    const std::vector<double> frequencies(grid.begin(), grid.end());
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    for (std::size_t w = 0; w < models.size(); ++w) {
        outputs.drivers[w] = std::make_shared<const crossover::DriverCurve>(
            models[w]->response(frequencies, true, "driver.frd"), false);
    }
    return crossover::filterParts(pellix_test::filterDesign(pellix_test::RealisticTexts).sections,
                                  crossover::PartSet::Fine, outputs);
}

TEST(ToleranceBand, IsTheSameOnEveryInstructionSet) {
    for (const auto& parts : {realisticParts(), alignedParts()}) {
        std::optional<crossover::ToleranceBand> first;
        for (const Arithmetic arithmetic : crossover::band::availableArithmetic()) {
            SCOPED_TRACE(std::string(crossover::band::arithmeticName(arithmetic)));
            const auto band = crossover::toleranceBand(parts, crossover::AudibleRange,
                                                       {crossover::ToleranceBuilds, arithmetic});
            ASSERT_TRUE(band);
            if (!first) {
                first = band;
                continue;
            }
            EXPECT_EQ(band->lowDb, first->lowDb);
            EXPECT_EQ(band->highDb, first->highDb);
            EXPECT_EQ(band->buildLowestPower, first->buildLowestPower);
            EXPECT_EQ(band->buildHighestPower, first->buildHighestPower);
        }
    }
}

// The band of the realistic design and its "98 % of builds" figures to the last bit, as every
// compiler and instruction set must give them: -1.0266 and +0.0724 dB for the figures, and the
// band's edges at 3 kHz, -0.9498 and -0.0745 dB. A change here is a change to the band's draws or
// arithmetic, to make on purpose.
TEST(ToleranceBand, GivesTheSameFiguresOnEveryCompiler) {
    const auto band = crossover::toleranceBand(realisticParts());
    ASSERT_TRUE(band);
    const auto extremes = crossover::bandExtremes(*band);
    const auto grid = crossover::responseGrid();
    const auto at =
        static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), 3000.0) - grid.begin());
    EXPECT_EQ(extremes.smallestDb, -0x1.06d0e676a2e0fp+0);
    EXPECT_EQ(extremes.largestDb, 0x1.28718b39bad75p-4);
    EXPECT_EQ(band->lowDb[at], -0x1.e64ecc08fcb3bp-1);
    EXPECT_EQ(band->highDb[at], -0x1.30f8b31dc41dcp-4);
}

// The band's sampling error: the program's builds against ten times as many stay within a few
// hundredths of a decibel everywhere, where a tenth as many stray several times as far.
TEST(ToleranceBand, TenThousandBuildsAgreeWithAHundredThousand) {
    const auto parts = realisticParts();
    const auto reference = crossover::toleranceBand(
        parts, crossover::AudibleRange, {10 * crossover::ToleranceBuilds, std::nullopt});
    const auto band = crossover::toleranceBand(parts);
    ASSERT_TRUE(reference && band);
    double largest = 0.0;
    for (std::size_t i = 0; i < band->lowDb.size(); ++i) {
        largest = std::max({largest, std::abs(band->lowDb[i] - reference->lowDb[i]),
                            std::abs(band->highDb[i] - reference->highDb[i])});
    }
    EXPECT_LT(largest, 0.03);
}

} // namespace
