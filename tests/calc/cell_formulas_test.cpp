// Expected figures come from the formulas worked separately (and agree with a circuit simulation
// to four digits); they are checked to 0.01 %.
#include "calc/cell_formulas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using crossover::CellResponse;
using crossover::FilterKind;
using crossover::SectionId;

constexpr double Tolerance = 1e-4; // relative: 0.01 %
const double ButterworthQ = 1.0 / std::sqrt(2.0);

void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * Tolerance) << what;
}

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

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class CellTest : public ::testing::TestWithParam<CellCase> {};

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

TEST(PairPartner, PairsEachHighPassWithALowPassBothWays) {
    for (const auto section :
         {SectionId::HighPass, SectionId::MidLowPass, SectionId::MidHighPass, SectionId::LowPass}) {
        const auto partner = crossover::pairPartner(section);
        EXPECT_NE(crossover::filterKind(partner), crossover::filterKind(section));
        EXPECT_EQ(crossover::pairPartner(partner), section);
    }
}

} // namespace
