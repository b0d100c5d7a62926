// Expected figures come from the formulas worked separately (and agree with a circuit simulation
// to four digits); they are checked to 0.01 %.
#include "calc/as_built.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using crossover::CellResponse;
using crossover::FilterKind;
using crossover::PartsChoice;
using crossover::SectionDesign;
using crossover::SectionId;

// The bound is relative, because expectClose multiplies it by the size of the expected value. An
// f0 of 500 Hz must land within 0.05 Hz, and a gain of -5.273204 dB within about 0.00053 dB.
constexpr double Tolerance = 1e-4; // relative: 0.01 %
// This is about 0.7071. The Ideal cell, the MixedQ and Gap pairs and the flat-sum test all use it
// as the Q of a cell with no peaking.
const double ButterworthQ = 1.0 / std::sqrt(2.0);

// When the expected value is zero the allowed error is also zero, so only an exact match passes.
// The text in what tells which of the figures failed.
void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * Tolerance) << what;
}

// In this parameter row, chosen, atOutput and toGround are passed to highPassCell or lowPassCell
// in that order. The last four fields hold the worked results.
struct CellCase {
    std::string name;
    FilterKind kind;
    double chosen;   // farads for a high-pass cell, ohms for a low-pass one
    double atOutput; // Ra or Ca: from the chosen parts' junction to the output
    double toGround; // Rb or Cb: from the plus input to ground
    double f0;
    double q;
    double halfGainFrequency;
    double gainAt500Db;
};

// gtest prints a case by its name in failure messages and test listings, not as raw bytes.
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class CellTest : public ::testing::TestWithParam<CellCase> {};

// The cell kind chooses the constructor. The test then checks f0, Q, the -6.02 dB frequency and
// the gain at 500 Hz against the worked figures. The final check holds for every case whatever its
// figures: sectionGainDb, evaluated at the frequency that sectionHalfGainFrequency reports, must
// be 20·log10(0.5) ≈ -6.0206 dB to within 1e-9 dB.
TEST_P(CellTest, RespondsAsTheCircuit) {
    const auto& c = GetParam();
    const CellResponse cell = c.kind == FilterKind::HighPass
                                  ? crossover::highPassCell(c.chosen, c.atOutput, c.toGround)
                                  : crossover::lowPassCell(c.chosen, c.atOutput, c.toGround);
    expectClose(cell.f0, c.f0, "f0");
    expectClose(cell.q, c.q, "Q");
    expectClose(crossover::sectionHalfGainFrequency(c.kind, cell), c.halfGainFrequency,
                "-6.02 dB frequency");
    expectClose(crossover::sectionGainDb(c.kind, cell, 500.0), c.gainAt500Db, "gain at 500 Hz");
    // The -6.02 dB point is where the section's gain is a half.
    EXPECT_NEAR(
        crossover::sectionGainDb(c.kind, cell, crossover::sectionHalfGainFrequency(c.kind, cell)),
        20.0 * std::log10(0.5), 1e-9);
}

// In Ideal, sqrt(22507.908 · 45015.816) ≈ 31831 Ω with 10 nF gives 1/(2π · 1e-8 · 31831) ≈ 500 Hz.
// The gain at 500 Hz is therefore -6.0206 dB. The E24 and E96 cases round both resistors to bought
// values. LowPassE24 shares f0 and Q with HighPassE24, but its -6.02 dB point lies above 500 Hz
// while the high-pass one lies below.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTest,
    ::testing::Values(CellCase{"Ideal", FilterKind::HighPass, 10e-9, 22507.908, 45015.816, 500.0,
                               ButterworthQ, 500.0, -6.0206},
                      CellCase{"HighPassE24", FilterKind::HighPass, 10e-9, 22e3, 47e3, 494.948329,
                               0.730815, 479.411883, -5.273204},
                      CellCase{"HighPassE96", FilterKind::HighPass, 10e-9, 22.6e3, 45.3e3,
                               497.412633, 0.707889, 496.863916, -5.911745},
                      CellCase{"LowPassE24", FilterKind::LowPass, 10e3, 47e-9, 22e-9, 494.948329,
                               0.730815, 510.988269, -5.626015}),
    [](const auto& test) { return test.param.name; });

// The design is made from the two typed strings. unit and doubled are the bought parts, each with
// its signed deviation in percent from the value the design asked for.
struct BuildCase {
    std::string name;
    SectionId section;
    std::string component; // as typed: nanofarads or kilohms
    std::string frequency;
    PartsChoice choice;
    double unit;
    double unitDeviationPercent;
    double doubled;
    double doubledDeviationPercent;
    double f0;
    double q;
    double halfGainFrequency;
    double gainAtDesignDb;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildSectionTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildSectionTest, BuysTheNearestPartsAndReportsTheirResponse) {
    const auto& c = GetParam();
    const auto design = crossover::designSection(c.section, c.component, c.frequency);
    ASSERT_TRUE(design);
    const auto built = crossover::buildSection(c.section, *design, c.choice);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->unit.value, c.unit);
    EXPECT_NEAR(built->unit.deviationPercent, c.unitDeviationPercent, 1e-5);
    EXPECT_EQ(built->doubled.value, c.doubled);
    EXPECT_NEAR(built->doubled.deviationPercent, c.doubledDeviationPercent, 1e-5);
    expectClose(built->cell.f0, c.f0, "f0");
    expectClose(built->cell.q, c.q, "Q");
    expectClose(built->halfGainFrequency, c.halfGainFrequency, "-6.02 dB frequency");
    expectClose(built->gainAtDesignDb, c.gainAtDesignDb, "gain at the design frequency");
}

// Resistors come from E96 (fine) or E24 (coarse), capacitors from E24 (fine) or E12 (coarse);
// each choice has a case where the other series would give a different part.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildSectionTest,
    ::testing::Values(
        BuildCase{"HighPassCoarse", SectionId::HighPass, "10", "500", PartsChoice::Coarse, 22e3,
                  -2.256577, 47e3, 4.407748, 494.948329, 0.730815, 479.411883, -5.273204},
        BuildCase{"MidHighPassFine", SectionId::MidHighPass, "10", "500", PartsChoice::Fine, 22.6e3,
                  0.409153, 45.3e3, 0.631297, 497.412633, 0.707889, 496.863916, -5.911745},
        // E24 has 20 k where E12 jumps from 18 k to 22 k.
        BuildCase{"HighPassCoarseIsE24", SectionId::HighPass, "10", "563", PartsChoice::Coarse,
                  20e3, 0.053720, 39e3, -2.447623, 569.866110, 0.698212, 577.218309, -6.453574},
        // 22.5 nF: E24 and E12 both give 22 n where E96 would give 22.6 n.
        BuildCase{"MidLowPassCoarse", SectionId::MidLowPass, "10", "500", PartsChoice::Coarse, 22.0,
                  -2.256575, 47.0, 4.407749, 494.948329, 0.730815, 510.988269, -5.626015},
        BuildCase{"LowPassFineIsE24", SectionId::LowPass, "10", "500", PartsChoice::Fine, 22.0,
                  -2.256575, 47.0, 4.407749, 494.948329, 0.730815, 510.988269, -5.626015}),
    [](const auto& test) { return test.param.name; });

// The design is given directly by its four fields: component, unit, doubled and frequency. This
// skips the parsing of typed text, so values that text could not produce still reach buildSection.
struct UnbuildableCase {
    std::string name;
    SectionDesign design;
};

void PrintTo(const UnbuildableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnbuildableSectionTest : public ::testing::TestWithParam<UnbuildableCase> {};

// Each bad design must be refused for a high-pass section and for a low-pass section, under every
// parts choice.
TEST_P(UnbuildableSectionTest, GivesNothing) {
    for (const auto section : {SectionId::HighPass, SectionId::MidLowPass}) {
        for (const auto choice : crossover::AllPartsChoices) {
            EXPECT_FALSE(crossover::buildSection(section, GetParam().design, choice));
        }
    }
}

// The design's component, unit and doubled fields are floats, so a float infinity fills them. The
// frequency field takes a double infinity.
constexpr float Inf = std::numeric_limits<float>::infinity();

// The good design here is {10, 22.5, 45, 500}. Each case spoils it by making the component or the
// frequency zero, negative or infinite, by making the unit zero, by making the results negative,
// or by setting doubled to 1e20, which lies far beyond any series value.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnbuildableSectionTest,
    ::testing::Values(UnbuildableCase{"ZeroComponent", {0.0F, 22.5F, 45.0F, 500.0}},
                      UnbuildableCase{"NegativeComponent", {-10.0F, 22.5F, 45.0F, 500.0}},
                      UnbuildableCase{"InfiniteComponent", {Inf, 22.5F, 45.0F, 500.0}},
                      UnbuildableCase{"ZeroFrequency", {10.0F, 22.5F, 45.0F, 0.0}},
                      UnbuildableCase{"NegativeFrequency", {10.0F, 22.5F, 45.0F, -500.0}},
                      UnbuildableCase{
                          "InfiniteFrequency",
                          {10.0F, 22.5F, 45.0F, std::numeric_limits<double>::infinity()}},
                      UnbuildableCase{"ZeroUnit", {10.0F, 0.0F, 45.0F, 500.0}},
                      UnbuildableCase{"NegativeResults", {10.0F, -22.5F, -45.0F, -500.0}},
                      UnbuildableCase{"AbsurdDoubled", {10.0F, 22.5F, 1e20F, 500.0}}),
    [](const auto& test) { return test.param.name; });

// A pair is two cell responses with the frequencies they were designed for. deviationDb and
// frequency give the expected extreme of the pair's summed response and where it lies.
struct PairCase {
    std::string name;
    CellResponse highPass;
    CellResponse lowPass;
    double highPassFrequency;
    double lowPassFrequency;
    double deviationDb;
    double frequency;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class PairPeakTest : public ::testing::TestWithParam<PairCase> {};

// pairPeak reports the largest deviation of the summed pair and the frequency at which it occurs.
// Both are compared relatively.
TEST_P(PairPeakTest, FindsTheLargestDeviationAndWhereItIs) {
    const auto& c = GetParam();
    const auto peak =
        crossover::pairPeak(c.highPass, c.lowPass, c.highPassFrequency, c.lowPassFrequency);
    expectClose(peak.deviationDb, c.deviationDb, "deviation");
    expectClose(peak.frequency, c.frequency, "frequency");
}

// E24 parts give a 0.57 dB hump near the shared f0 of 494.95 Hz. E96 parts lie closer to the ideal
// and leave only 0.019 dB. In Gap the dip falls at sqrt(600 · 400) ≈ 489.9 Hz.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairPeakTest,
    ::testing::Values(
        // 10 nF with 22 k and 47 k against 10 k with 47 n and 22 n: the same f0 and Q.
        PairCase{"E24Hump", crossover::highPassCell(10e-9, 22e3, 47e3),
                 crossover::lowPassCell(10e3, 47e-9, 22e-9), 500.0, 500.0, 0.572904, 494.948305},
        PairCase{"E96Hump", crossover::highPassCell(10e-9, 22.6e3, 45.3e3),
                 crossover::lowPassCell(10e3, 45.3e-9, 22.6e-9), 500.0, 500.0, 0.0191953,
                 497.412646},
        // Q differs: the hump moves off the corner frequency.
        PairCase{"MixedQ",
                 crossover::highPassCell(10e-9, 22e3, 47e3),
                 {500.0, ButterworthQ},
                 500.0,
                 500.0,
                 0.439257,
                 614.670332},
        // Low-pass below high-pass: a dip, midway on a logarithmic scale.
        PairCase{"Gap",
                 {600.0, ButterworthQ},
                 {400.0, ButterworthQ},
                 600.0,
                 400.0,
                 -5.668081,
                 std::sqrt(600.0 * 400.0)}),
    [](const auto& test) { return test.param.name; });

// A Butterworth high-pass and low-pass with the same f0 must sum flat, staying within 1e-6 dB.
// This is checked at four frequencies across the audio band.
TEST(PairPeak, IdealPairsSumFlat) {
    for (const double frequency : {20.0, 500.0, 3000.0, 20000.0}) {
        const CellResponse cell{frequency, ButterworthQ};
        EXPECT_LT(std::abs(crossover::pairPeak(cell, cell, frequency, frequency).deviationDb), 1e-6)
            << frequency;
    }
}

// A zero, negative, NaN or infinite design frequency in either position makes pairPeak return NaN
// rather than a number. For the first position both returned fields are checked; for the second,
// only the deviation.
TEST(PairPeak, NothingToScanWithoutPositiveFrequencies) {
    const CellResponse cell{500.0, ButterworthQ};
    for (const double bad : {0.0, -500.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        const auto peak = crossover::pairPeak(cell, cell, bad, 500.0);
        EXPECT_TRUE(std::isnan(peak.deviationDb) && std::isnan(peak.frequency)) << bad;
        EXPECT_TRUE(std::isnan(crossover::pairPeak(cell, cell, 500.0, bad).deviationDb)) << bad;
    }
}

// For each of the four sections, the partner has the opposite filter kind, and taking the partner
// twice returns the section itself.
TEST(PairPartner, PairsEachHighPassWithALowPassBothWays) {
    for (const auto section :
         {SectionId::HighPass, SectionId::MidLowPass, SectionId::MidHighPass, SectionId::LowPass}) {
        const auto partner = crossover::pairPartner(section);
        EXPECT_NE(crossover::filterKind(partner), crossover::filterKind(section));
        EXPECT_EQ(crossover::pairPartner(partner), section);
    }
}

} // namespace
