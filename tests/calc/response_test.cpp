// The filter's response against algebra worked by hand and against figures from a circuit
// simulation with ideal op-amps. Simulated figures are checked to one unit of their last digit;
// the tolerance band's, being Monte Carlo, to a tenth of a dB.
#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/network.h"
#include "calc/response/section_figures.h"
#include "calc/response/tolerance_band.h"
#include "calc/ways.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using crossover::CellParts;
using crossover::FilterKind;
using crossover::PartsChoice;
using crossover::PartSet;
using crossover::SectionId;
using crossover::Way;

constexpr double Pi = std::numbers::pi;
const double HalfPowerDb = 10.0 * std::log10(0.5);
const double HalfAmplitudeDb = 20.0 * std::log10(0.5);

double levelDb(std::complex<double> h) {
    return 10.0 * std::log10(std::norm(h));
}

double phaseDegrees(std::complex<double> h) {
    return std::arg(h) * 180.0 / Pi;
}

// ---- One cell against algebra ----

// A Butterworth cell at 1 kHz: C = 10 nF, Ra = 1 / (sqrt 2 w0 C), Rb = 2 Ra (high-pass); or
// R = 10 k, Ca = sqrt 2 / (w0 R), Cb = Ca / 2 (low-pass).
constexpr double CellF0 = 1000.0;
const double W0 = 2.0 * Pi * CellF0;
const CellParts ButterworthHighPass{FilterKind::HighPass, 10e-9, 10e-9,
                                    1.0 / (std::numbers::sqrt2 * W0 * 10e-9),
                                    2.0 / (std::numbers::sqrt2 * W0 * 10e-9)};
const CellParts ButterworthLowPass{FilterKind::LowPass, 10e3, 10e3,
                                   std::numbers::sqrt2 / (W0 * 10e3),
                                   std::numbers::sqrt2 / (2.0 * W0 * 10e3)};

struct CellCase {
    std::string name;
    CellParts cell;
    double frequency;
    double levelDb;
    double phaseDegrees;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class ButterworthCellTest : public ::testing::TestWithParam<CellCase> {};

// H = -x^2 / (1 - x^2 + j sqrt2 x) for the high-pass, 1 / (1 - x^2 + j sqrt2 x) for the low-pass.
TEST_P(ButterworthCellTest, MatchesTheSecondOrderFormula) {
    const auto& c = GetParam();
    const auto h = crossover::cellTransfer(c.cell, c.frequency);
    EXPECT_NEAR(levelDb(h), c.levelDb, 1e-6);
    EXPECT_NEAR(phaseDegrees(h), c.phaseDegrees, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButterworthCellTest,
    ::testing::Values(CellCase{"HighPassAtF0", ButterworthHighPass, CellF0, HalfPowerDb, 90.0},
                      CellCase{"LowPassAtF0", ButterworthLowPass, CellF0, HalfPowerDb, -90.0},
                      // 1000 f0: |H| = 1 / sqrt(1 + x^-4), phase atan(sqrt2 / x) ~ 0.081 deg.
                      CellCase{"HighPassFarAbove", ButterworthHighPass, 1000.0 * CellF0,
                               -10.0 * std::log10(1.0 + 1e-12), 0.0810285},
                      CellCase{"LowPassFarBelow", ButterworthLowPass, CellF0 / 1000.0,
                               -10.0 * std::log10(1.0 + 1e-12), -0.0810285}),
    [](const auto& test) { return test.param.name; });

// Unequal parts and a feed resistance, from the cell's equations solved by hand:
// high-pass  H = s^2 C1 C2 Ra Rb / (1 + s (Ra (C1 + C2) + Rs C1) + s^2 C1 C2 Ra (Rb + Rs)),
// low-pass   H = 1 / (1 + s Cb (R1 + Rs + R2) + s^2 Ca Cb (R1 + Rs) R2).
std::complex<double> handSolved(const CellParts& c, double frequency) {
    const std::complex<double> s{0.0, 2.0 * Pi * frequency};
    if (c.kind == FilterKind::HighPass) {
        const double c1c2 = c.first * c.second;
        return s * s * c1c2 * c.atOutput * c.toGround /
               (1.0 + s * (c.atOutput * (c.first + c.second) + c.feed * c.first) +
                s * s * c1c2 * c.atOutput * (c.toGround + c.feed));
    }
    const double r1 = c.first + c.feed;
    return 1.0 / (1.0 + s * c.toGround * (r1 + c.second) +
                  s * s * c.atOutput * c.toGround * r1 * c.second);
}

TEST(CellTransfer, SolvesUnequalPartsAndTheFeedExactly) {
    const CellParts cells[] = {
        {FilterKind::HighPass, 10.3e-9, 9.6e-9, 3.71e3, 7.68e3, 150.0},
        {FilterKind::HighPass, 47e-9, 51e-9, 8.2e3, 15e3, 0.0},
        {FilterKind::LowPass, 10.1e3, 9.9e3, 7.2e-9, 3.9e-9, 0.0},
        {FilterKind::LowPass, 4.7e3, 5.1e3, 68e-9, 33e-9, 150.0},
    };
    for (const auto& cell : cells) {
        for (const double f : {20.0, 300.0, 2900.0, 20e3}) {
            const auto expected = handSolved(cell, f);
            const auto actual = crossover::cellTransfer(cell, f);
            EXPECT_NEAR(std::abs(actual - expected), 0.0, 1e-12 * std::abs(expected))
                << "at " << f << " Hz";
        }
    }
}

// ---- The whole filter ----

// 10 nF and 10 k at 3 kHz, 47 nF and 10 k at 300 Hz, as the boxes would hold them.
crossover::Designs designAt(const std::string& upper, const std::string& lower) {
    crossover::Designs designs;
    designs[crossover::indexOf(SectionId::HighPass)] =
        crossover::designSection(SectionId::HighPass, "10", upper);
    designs[crossover::indexOf(SectionId::MidLowPass)] =
        crossover::designSection(SectionId::MidLowPass, "10", upper);
    designs[crossover::indexOf(SectionId::MidHighPass)] =
        crossover::designSection(SectionId::MidHighPass, "47", lower);
    designs[crossover::indexOf(SectionId::LowPass)] =
        crossover::designSection(SectionId::LowPass, "10", lower);
    return designs;
}

class RealisticDesign : public ::testing::Test {
  protected:
    static crossover::FilterParts parts(PartSet set) {
        return crossover::filterParts(designAt("3000", "300"), set);
    }
};

struct MissingCase {
    std::string name;
    std::vector<SectionId> missing;
    std::vector<Way> present;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingSectionTest : public RealisticDesign,
                           public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSectionTest, LeavesTheWaysThatNeedItAbsent) {
    auto filter = parts(PartSet::Fine);
    for (const auto id : GetParam().missing) {
        filter.sections[crossover::indexOf(id)].reset();
    }
    const auto& present = GetParam().present;
    const auto response = crossover::filterResponse(filter, 1000.0);
    const auto curves = crossover::responseCurves(filter);
    for (const auto way : crossover::AllWays) {
        const bool expected = std::find(present.begin(), present.end(), way) != present.end();
        EXPECT_EQ(response.way(way).has_value(), expected) << crossover::indexOf(way);
        ASSERT_EQ(curves.way(way).has_value(), expected) << crossover::indexOf(way);
        if (expected) {
            EXPECT_EQ(curves.way(way)->levelDb.size(), crossover::responseGrid().size());
        }
    }
    const bool sum = response.way(Way::Sum).has_value();
    EXPECT_EQ(curves.sumGroupDelay.empty(), !sum);
    EXPECT_EQ(crossover::sumExtremes(filter).has_value(), sum);
    EXPECT_EQ(crossover::toleranceBand(filter).has_value(), sum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingSectionTest,
    ::testing::Values(MissingCase{"None", {}, {Way::High, Way::Mid, Way::Low, Way::Sum}},
                      MissingCase{"HighPass", {SectionId::HighPass}, {Way::Mid, Way::Low}},
                      MissingCase{"MidLowPass", {SectionId::MidLowPass}, {Way::High, Way::Low}},
                      MissingCase{"MidHighPass", {SectionId::MidHighPass}, {Way::High, Way::Low}},
                      MissingCase{"LowPass", {SectionId::LowPass}, {Way::High, Way::Mid}},
                      MissingCase{"All",
                                  {SectionId::HighPass, SectionId::MidLowPass,
                                   SectionId::MidHighPass, SectionId::LowPass},
                                  {}}),
    [](const auto& test) { return test.param.name; });

// The buffer inverts: far inside each way's pass band the way is close to -1.
TEST_F(RealisticDesign, EveryWayIsInverted) {
    const auto filter = parts(PartSet::Ideal);
    const auto low = crossover::filterResponse(filter, 10.0).way(Way::Low);
    const auto mid = crossover::filterResponse(filter, 950.0).way(Way::Mid);
    const auto high = crossover::filterResponse(filter, 40e3).way(Way::High);
    for (const auto& way : {low, mid, high}) {
        ASSERT_TRUE(way);
        EXPECT_LT(way->real(), -0.9);
    }
}

// ---- Curves ----

TEST(ResponseGrid, SpansTenHertzToFortyKilohertzAtFortyEightPointsPerDecade) {
    const auto grid = crossover::responseGrid();
    ASSERT_GT(grid.size(), 2U);
    EXPECT_EQ(grid.front(), 10.0);
    EXPECT_EQ(grid.back(), 40e3);
    const double expectedRatio = std::pow(10.0, 1.0 / 48.0);
    for (std::size_t i = 1; i < grid.size(); ++i) {
        EXPECT_NEAR(grid[i] / grid[i - 1], expectedRatio, 1e-3) << i;
    }
}

struct PhaseCase {
    std::string name;
    Way way;
    double totalTurnDegrees; // last grid point's phase minus the first's
};

void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.name;
}

class PhaseTest : public RealisticDesign, public ::testing::WithParamInterface<PhaseCase> {};

// Each section turns the phase by -360 degrees from far below to far above its corner, so the
// unwrapped curve turns by a whole number of turns, less what the grid's ends leave out.
TEST_P(PhaseTest, IsUnwrappedAlongTheGrid) {
    const auto curves = crossover::responseCurves(parts(PartSet::Fine));
    const auto& phase = curves.way(GetParam().way)->phaseDegrees;
    for (std::size_t i = 1; i < phase.size(); ++i) {
        EXPECT_LT(std::abs(phase[i] - phase[i - 1]), 90.0) << i;
    }
    EXPECT_NEAR(phase.back() - phase.front(), GetParam().totalTurnDegrees, 25.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhaseTest,
                         ::testing::Values(PhaseCase{"High", Way::High, -360.0},
                                           PhaseCase{"Mid", Way::Mid, -720.0},
                                           PhaseCase{"Low", Way::Low, -360.0}),
                         [](const auto& test) { return test.param.name; });

// The group delay is worked from the response's slope; the phase curve's own central differences
// must agree with it.
TEST_F(RealisticDesign, GroupDelayIsTheSlopeOfThePhase) {
    const auto curves = crossover::responseCurves(parts(PartSet::Coarse));
    const auto grid = crossover::responseGrid();
    const auto& phase = curves.way(Way::Sum)->phaseDegrees;
    const auto& delay = curves.sumGroupDelay;
    ASSERT_EQ(delay.size(), grid.size());
    for (std::size_t i = 1; i + 1 < grid.size(); ++i) {
        const double slope =
            -(phase[i + 1] - phase[i - 1]) * Pi / 180.0 / (2.0 * Pi * (grid[i + 1] - grid[i - 1]));
        EXPECT_NEAR(delay[i], slope, 0.01 * std::abs(slope) + 1e-7) << grid[i] << " Hz";
    }
    // Well below the crossovers the sum is the Low way: two Butterworth cells, each delaying by
    // 1 / (Q w0) = sqrt2 / w0 near DC.
    const double lowDelay = 2.0 * std::numbers::sqrt2 / (2.0 * Pi * 300.0);
    EXPECT_NEAR(crossover::responseCurves(parts(PartSet::Ideal)).sumGroupDelay.front(), lowDelay,
                0.01 * lowDelay);
}

// ---- Extremes of the sum ----

// A frequency the simulation did not report.
constexpr double Unreported = std::numeric_limits<double>::quiet_NaN();

struct ExtremesCase {
    std::string name;
    PartSet set;
    double largestDb;
    double largestFrequency;
    double largestFrequencyTolerance;
    double smallestDb;
    double smallestFrequency;
    double smallestFrequencyTolerance;
};

void expectFrequency(double actual, double expected, double tolerance) {
    if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, tolerance);
    }
}

void PrintTo(const ExtremesCase& c, std::ostream* os) {
    *os << c.name;
}

class SumExtremesTest : public RealisticDesign,
                        public ::testing::WithParamInterface<ExtremesCase> {};

TEST_P(SumExtremesTest, MatchesTheSimulation) {
    const auto& c = GetParam();
    const auto extremes = crossover::sumExtremes(parts(c.set));
    ASSERT_TRUE(extremes);
    EXPECT_NEAR(extremes->largestDb, c.largestDb, 0.01);
    expectFrequency(extremes->largestFrequency, c.largestFrequency, c.largestFrequencyTolerance);
    EXPECT_NEAR(extremes->smallestDb, c.smallestDb, 0.01);
    expectFrequency(extremes->smallestFrequency, c.smallestFrequency, c.smallestFrequencyTolerance);
}

// The ideal parts' sum is flat below the lower crossover and dips between the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumExtremesTest,
    ::testing::Values(ExtremesCase{"Ideal", PartSet::Ideal, 0.0, 20.0, 0.1, -0.20, Unreported, 0.0},
                      ExtremesCase{"Fine", PartSet::Fine, 0.00, 20.0, 0.1, -0.51, 2650.0, 10.0},
                      ExtremesCase{"Coarse", PartSet::Coarse, 0.10, 134.0, 1.0, -0.58, 3750.0,
                                   10.0}),
    [](const auto& test) { return test.param.name; });

TEST(SumExtremes, CrossoversTwoOctavesApartDipByADecibelBetweenThem) {
    const auto extremes =
        crossover::sumExtremes(crossover::filterParts(designAt("1200", "300"), PartSet::Ideal));
    ASSERT_TRUE(extremes);
    EXPECT_NEAR(extremes->smallestDb, -1.0, 0.01);
    EXPECT_NEAR(extremes->smallestFrequency, 750.0, 10.0);
}

struct PairCase {
    std::string name;
    PartSet set;
    double smallestDb; // the upper pair alone, without Rs or the buffer's capacitor
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PairExtremesTest : public RealisticDesign, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairExtremesTest, IgnoresTheOtherSections) {
    auto filter = parts(GetParam().set);
    const auto withRs = crossover::pairExtremes(filter, SectionId::HighPass);
    filter.sections[crossover::indexOf(SectionId::LowPass)].reset();
    filter.sections[crossover::indexOf(SectionId::MidHighPass)].reset();
    const auto alone = crossover::pairExtremes(filter, SectionId::MidLowPass);
    ASSERT_TRUE(withRs && alone);
    EXPECT_EQ(withRs->smallestDb, alone->smallestDb);
    EXPECT_EQ(withRs->smallestFrequency, alone->smallestFrequency);
    EXPECT_FALSE(crossover::pairExtremes(filter, SectionId::LowPass));

    filter.buffer.rs = 0.0;
    filter.buffer.cf = 0.0;
    const auto bare = crossover::pairExtremes(filter, SectionId::HighPass);
    ASSERT_TRUE(bare);
    EXPECT_NEAR(bare->smallestDb, GetParam().smallestDb, 0.01);
    // Rs moves the High way's corner up a little: the dip changes by a tenth of a dB or so.
    EXPECT_NEAR(withRs->smallestDb, bare->smallestDb, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PairExtremesTest,
                         ::testing::Values(PairCase{"Fine", PartSet::Fine, -0.38},
                                           PairCase{"Coarse", PartSet::Coarse, -0.46}),
                         [](const auto& test) { return test.param.name; });

// ---- The tolerance band ----

struct BandCase {
    std::string name;
    PartsChoice choice;
    double lowestDb;
    double highestDb;
};

void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class ToleranceBandTest : public RealisticDesign, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ToleranceBandTest, SpreadsAroundTheChosenParts) {
    const auto& c = GetParam();
    const auto filter = parts(crossover::setOf(c.choice));
    const auto band = crossover::toleranceBand(filter);
    ASSERT_TRUE(band);
    const auto again = crossover::toleranceBand(filter);
    ASSERT_TRUE(again);
    EXPECT_EQ(band->lowDb, again->lowDb);
    EXPECT_EQ(band->highDb, again->highDb);

    const auto curves = crossover::responseCurves(filter);
    const auto& sum = curves.way(Way::Sum)->levelDb;
    ASSERT_EQ(band->lowDb.size(), sum.size());
    ASSERT_EQ(band->highDb.size(), sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        EXPECT_LE(band->lowDb[i], sum[i]) << crossover::responseGrid()[i] << " Hz";
        EXPECT_GE(band->highDb[i], sum[i]) << crossover::responseGrid()[i] << " Hz";
    }

    // 98 % of the builds keep their whole sum from 20 Hz to 20 kHz within these: the 1st
    // percentile of each build's lowest level and the 99th of each build's highest. A Monte
    // Carlo figure, checked against an independent simulation of a thousand builds to within
    // the spread between two such draws.
    const auto extremes = crossover::bandExtremes(*band);
    constexpr double MonteCarloDb = 0.05;
    EXPECT_NEAR(extremes.smallestDb, c.lowestDb, MonteCarloDb);
    EXPECT_NEAR(extremes.largestDb, c.highestDb, MonteCarloDb);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToleranceBandTest,
                         ::testing::Values(BandCase{"Fine", PartsChoice::Fine, -1.04, 0.07},
                                           BandCase{"Coarse", PartsChoice::Coarse, -1.72, 0.88}),
                         [](const auto& test) { return test.param.name; });

// ---- A section's figures ----

// With Rs at zero every section is two equal cells, whose -6.02 dB point, f0 and Q the
// textbook formulas give.
class SectionAlgebraTest : public RealisticDesign,
                           public ::testing::WithParamInterface<SectionId> {};

TEST_P(SectionAlgebraTest, MatchesTheEqualCellFormulas) {
    const auto id = GetParam();
    const auto design = designAt("3000", "300")[crossover::indexOf(id)];
    ASSERT_TRUE(design);
    crossover::BufferParts noFeed;
    noFeed.rs = 0.0;
    const auto kind = crossover::filterKind(id);
    for (const auto choice : crossover::AllPartsChoices) {
        const auto built = parts(crossover::setOf(choice)).section(id);
        ASSERT_TRUE(built);
        const auto& out = built->outputs;
        const auto cell = kind == crossover::FilterKind::HighPass
                              ? crossover::highPassCell(built->component, out[0], out[1])
                              : crossover::lowPassCell(built->component, out[0], out[1]);
        const double halfGain = crossover::sectionHalfGainFrequency(kind, cell);
        const auto figures = crossover::sectionFigures(*built, noFeed);
        ASSERT_TRUE(figures);
        EXPECT_NEAR(figures->halfGainFrequency, halfGain, 1e-9 * halfGain);
        for (const auto& measured : figures->cells) {
            EXPECT_NEAR(measured.f0, cell.f0, 1e-9 * cell.f0);
            EXPECT_NEAR(measured.q, cell.q, 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionAlgebraTest,
                         ::testing::Values(SectionId::HighPass, SectionId::MidLowPass,
                                           SectionId::MidHighPass, SectionId::LowPass));

TEST_F(RealisticDesign, HighPassFigures) {
    const auto ideal =
        crossover::sectionFigures(*parts(PartSet::Ideal).section(SectionId::HighPass));
    const auto fine = crossover::sectionFigures(*parts(PartSet::Fine).section(SectionId::HighPass));
    ASSERT_TRUE(ideal && fine);
    EXPECT_NEAR(ideal->halfGainFrequency, 3030.6, 0.1);
    EXPECT_NEAR(fine->halfGainFrequency, 3031.6, 0.1);
    EXPECT_NEAR(fine->cells[0].f0, 3010.0, 10.0);
    EXPECT_NEAR(fine->cells[1].q, 0.708, 0.001);
    EXPECT_NEAR(fine->withinDb, 0.20, 0.01);

    const auto midLowPass =
        crossover::sectionFigures(*parts(PartSet::Fine).section(SectionId::MidLowPass));
    ASSERT_TRUE(midLowPass);
    EXPECT_NEAR(midLowPass->withinDb, 0.81, 0.01);
}

struct FeedCase {
    std::string frequency;
    double shiftPercent;
};

class FeedShiftTest : public ::testing::TestWithParam<FeedCase> {};

// Rs against the first cell's capacitor: the higher the frequency, the larger its share.
TEST_P(FeedShiftTest, RsMovesTheHighPassCornerUp) {
    const auto design = crossover::designSection(SectionId::HighPass, "10", GetParam().frequency);
    ASSERT_TRUE(design);
    const auto parts = crossover::sectionParts(SectionId::HighPass, *design, PartSet::Ideal);
    ASSERT_TRUE(parts);
    crossover::BufferParts noFeed;
    noFeed.rs = 0.0;
    const auto fed = crossover::sectionFigures(*parts);
    const auto bare = crossover::sectionFigures(*parts, noFeed);
    ASSERT_TRUE(fed && bare);
    // Ideal parts without Rs: the section's half-gain point is its design frequency.
    EXPECT_NEAR(bare->halfGainFrequency, design->frequency, 1e-5 * design->frequency);
    EXPECT_NEAR((fed->halfGainFrequency / bare->halfGainFrequency - 1.0) * 100.0,
                GetParam().shiftPercent, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, FeedShiftTest,
                         ::testing::Values(FeedCase{"3000", 1.0}, FeedCase{"10000", 3.6},
                                           FeedCase{"20000", 7.6}),
                         [](const auto& test) { return "At" + test.param.frequency; });

struct BestCase {
    std::string name;
    SectionId section;
    PartsChoice choice;
    double value;
    double withinDb;
};

void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class BestComponentTest : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestComponentTest, MatchesTheSimulation) {
    const auto& c = GetParam();
    const auto best = crossover::bestComponent(c.section, 3000.0, c.choice);
    ASSERT_TRUE(best);
    EXPECT_DOUBLE_EQ(best->value, c.value);
    EXPECT_NEAR(best->withinDb, c.withinDb, 0.01);
    // The figure is the one the section's tooltip shows once that value is typed.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%g", best->value);
    const auto design = crossover::designSection(c.section, text.data(), "3000");
    ASSERT_TRUE(design);
    const auto parts = crossover::sectionParts(c.section, *design, crossover::setOf(c.choice));
    ASSERT_TRUE(parts);
    EXPECT_DOUBLE_EQ(crossover::sectionFigures(*parts)->withinDb, best->withinDb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestComponentTest,
    ::testing::Values(
        BestCase{"HighPassFine", SectionId::HighPass, PartsChoice::Fine, 5.1, 0.10},
        BestCase{"HighPassCoarse", SectionId::HighPass, PartsChoice::Coarse, 6.8, 0.22},
        BestCase{"MidLowPassFine", SectionId::MidLowPass, PartsChoice::Fine, 4.99, 0.08},
        BestCase{"MidLowPassCoarse", SectionId::MidLowPass, PartsChoice::Coarse, 4.7, 0.60}),
    [](const auto& test) { return test.param.name; });

TEST(BestComponent, NothingWhereTheDesignRefusesTheFrequency) {
    EXPECT_FALSE(crossover::bestComponent(SectionId::HighPass, 0.2, PartsChoice::Fine));
}

} // namespace
