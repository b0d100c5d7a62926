#include "calc/filter/circuit.h"
#include "calc/response/network.h"
#include "calc/response/tolerance_band.h"
#include "calc/stages/stage_lines.h"
#include "calc/stages/way_stages.h"
#include "filter_design_fixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using crossover::PartsChoice;
using crossover::Passive;
using crossover::seriesFor;

constexpr double Kilohm = 1e3;
constexpr double Nanofarad = 1e-9;
constexpr double Microsecond = 1e-6;

struct LevelCase {
    double levelDb;
    PartsChoice choice;
    double rg;
    double rf;
    double givenDb;
};

TEST(LevelStage, WorkedLevelsTakeTheNearestPair) {
    for (const LevelCase& c : {
             LevelCase{-4.0, PartsChoice::Fine, 18.7 * Kilohm, 11.8 * Kilohm, -3.999},
             LevelCase{-4.0, PartsChoice::Coarse, 13.0 * Kilohm, 8.2 * Kilohm, -4.003},
             LevelCase{0.0, PartsChoice::Fine, 10.0 * Kilohm, 10.0 * Kilohm, 0.0},
             LevelCase{0.0, PartsChoice::Coarse, 10.0 * Kilohm, 10.0 * Kilohm, 0.0},
         }) {
        SCOPED_TRACE(c.levelDb);
        const auto stage = crossover::levelStage(c.levelDb, c.choice);
        EXPECT_DOUBLE_EQ(stage.rg, c.rg);
        EXPECT_DOUBLE_EQ(stage.rf, c.rf);
        EXPECT_NEAR(stage.levelDb(), c.givenDb, 0.0005);
        EXPECT_LT(stage.gain(), 0.0);
    }
}

TEST(LevelStage, ExactStageGivesTheLevel) {
    const auto stage = crossover::levelStage(-7.3, std::nullopt);
    EXPECT_DOUBLE_EQ(stage.rg, crossover::StageReferenceOhms);
    EXPECT_NEAR(stage.levelDb(), -7.3, 1e-12);
}

// Over the whole range at the Drivers tab's step, every pair lies within 1 k to 100 k in its
// series and is as near as two values of that series can come: E96 ratios come within 0.075 dB
// of every level, E24 ratios only within 0.27 dB (near -0.3 dB no two E24 values do better).
TEST(LevelStage, EveryLevelInTheRangeIsNearItsPair) {
    struct Bound {
        PartsChoice choice;
        double worstDb;
    };
    constexpr int TenthsPerDb = 10;
    for (const Bound& bound : {Bound{PartsChoice::Fine, 0.075}, Bound{PartsChoice::Coarse, 0.27}}) {
        const auto series = seriesFor(Passive::Resistor, bound.choice);
        double worst = 0.0;
        for (int tenths = static_cast<int>(crossover::LowestLevelDb) * TenthsPerDb;
             tenths <= static_cast<int>(crossover::HighestLevelDb) * TenthsPerDb; ++tenths) {
            const double level = tenths / static_cast<double>(TenthsPerDb);
            const auto stage = crossover::levelStage(level, bound.choice);
            ASSERT_TRUE(crossover::StageResistorRange.holds(stage.rg)) << level;
            ASSERT_TRUE(crossover::StageResistorRange.holds(stage.rf)) << level;
            ASSERT_TRUE(crossover::isStandardValue(stage.rg, series)) << level;
            ASSERT_TRUE(crossover::isStandardValue(stage.rf, series)) << level;
            worst = std::max(worst, std::abs(stage.levelDb() - level));
        }
        EXPECT_LE(worst, bound.worstDb);
    }
}

struct CountCase {
    double delayMicroseconds;
    double frequency;
    std::size_t count;
    double heldAtCrossover; // share of the delay the ideal stages keep there
};

// The fewest stages that keep 90 %: one fewer would not (where one fewer exists).
TEST(DelayStages, CountIsTheFewestHoldingNinetyPercent) {
    for (const CountCase& c : {
             CountCase{58.0, 3000.0, 2, 0.93},
             CountCase{120.0, 3000.0, 4, 0.93},
             CountCase{300.0, 3000.0, 4, 0.67},
             CountCase{1000.0, 300.0, 3, 0.91},
             CountCase{5.0, 3000.0, 1, 1.0},
         }) {
        SCOPED_TRACE(c.delayMicroseconds);
        const double delay = c.delayMicroseconds * Microsecond;
        const std::size_t count = crossover::allPassCount(delay, c.frequency);
        EXPECT_EQ(count, c.count);
        const auto held = [&](std::size_t n) {
            return crossover::allPassDelay(n, delay / (2.0 * static_cast<double>(n)), c.frequency) /
                   delay;
        };
        EXPECT_NEAR(held(count), c.heldAtCrossover, 0.005);
        if (count > 1) {
            EXPECT_LT(held(count - 1), crossover::HeldDelayShare);
        }
    }
}

TEST(DelayStages, WorkedDelayTakesTheNearestStandardPair) {
    const auto stages = crossover::delayStages(58.0 * Microsecond, 3000.0, PartsChoice::Fine);
    EXPECT_EQ(stages.count, 2U);
    EXPECT_DOUBLE_EQ(stages.r, 6.04 * Kilohm);
    EXPECT_DOUBLE_EQ(stages.c, 2.4 * Nanofarad);
    EXPECT_NEAR(stages.delayAt(20.0) / Microsecond, 58.0, 0.05);
    EXPECT_NEAR(stages.delayAt(3000.0) / Microsecond, 54.0, 0.05);
}

// Every delay the builder can set from 2 µs up, at a low and a high crossover: R and C within
// their ranges and series, their product near the ideal: E96 times E24 products come within 1 %,
// E24 times E12 products within 3.5 %.
TEST(DelayStages, EveryDelayIsBuiltNearItsTimeConstant) {
    struct Bound {
        PartsChoice choice;
        double relative;
    };
    for (const auto [choice, relative] :
         {Bound{PartsChoice::Fine, 0.01}, Bound{PartsChoice::Coarse, 0.035}}) {
        for (const double frequency : {80.0, 3000.0}) {
            for (int micro = 2; micro <= static_cast<int>(crossover::HighestDelayMicroseconds);
                 micro += 7) {
                const double delay = micro * Microsecond;
                const auto stages = crossover::delayStages(delay, frequency, choice);
                const double ideal = delay / (2.0 * static_cast<double>(stages.count));
                ASSERT_TRUE(crossover::StageResistorRange.holds(stages.r)) << micro;
                ASSERT_TRUE(crossover::StageCapacitorRange.holds(stages.c)) << micro;
                ASSERT_TRUE(
                    crossover::isStandardValue(stages.c, seriesFor(Passive::Capacitor, choice)));
                EXPECT_NEAR(stages.timeConstant() / ideal, 1.0, relative) << micro << " µs";
            }
        }
    }
}

crossover::DelayStages delayedBy(double microseconds, double frequency) {
    return crossover::delayStages(microseconds * Microsecond, frequency, PartsChoice::Fine);
}

TEST(DelayStages, CheckLineOnlyWhereFourStagesFallShort) {
    EXPECT_EQ(crossover::shortDelayLine(crossover::Way::High, delayedBy(300.0, 3000.0), ","),
              std::optional<std::string>(
                  "High delay: 4 all-pass stages hold only 67 % of 300 µs at 3,00 kHz."));
    EXPECT_EQ(crossover::shortDelayLine(crossover::Way::Mid, delayedBy(120.0, 3000.0), "."),
              std::nullopt);
    EXPECT_TRUE(crossover::WayStages{}.checks(crossover::WayTable[2], ".").empty());
}

// The lines the Drivers tab shows under each way, from the worked levels and delays.
TEST(StageLines, SayThePartsAndWhatTheyGive) {
    EXPECT_EQ(crossover::levelStage(-4.0, PartsChoice::Fine).line('H', "."),
              "Level -4.0 dB: Rg 18.7 kΩ, Rf 11.8 kΩ (-4.00 dB)");
    EXPECT_EQ(crossover::levelStage(0.0, PartsChoice::Coarse).line('M', ","),
              "Level 0,0 dB: Rg 10 kΩ, Rf 10 kΩ (0,00 dB)");
    EXPECT_EQ(delayedBy(58.0, 3000.0).line('H', "."),
              "Delay 58 µs: 2 all-pass stages, 6.04 kΩ and 2.4 nF "
              "(58.0 µs at 20 Hz, 54.0 µs at 3.00 kHz)");
    const auto one = delayedBy(20.0, 250.0).line('L', ",");
    EXPECT_TRUE(one.starts_with("Delay 20 µs: 1 all-pass stage, ")) << one;
    EXPECT_TRUE(one.ends_with(" µs at 250 Hz)")) << one;
    EXPECT_TRUE(crossover::WayStages{}.lines(crossover::WayTable[0], ".").empty());
    EXPECT_EQ(crossover::swappedDriverLine(crossover::Way::Mid),
              "Connect the Mid driver with its terminals swapped.");
}

// Every stage's parts by the references the parts list, the netlist and the drawing give them,
// each op-amp circuit's in the order it lists them, and the drawings' captions of alike stages.
TEST(StageParts, ReferencesFollowTheWayAndTheStage) {
    crossover::WayStages stages;
    stages.stages = {crossover::levelStage(-4.0, PartsChoice::Fine), delayedBy(58.0, 3000.0)};
    std::vector<std::string> references;
    for (const auto& circuit : stages.circuits()) {
        for (const auto& part : circuit.parts) {
            references.push_back(crossover::stagePartReference(part, 'M'));
        }
    }
    EXPECT_EQ(references, (std::vector<std::string>{"RgM", "RfM", "RtM1", "CtM1", "RpM1", "RqM1",
                                                    "RtM2", "CtM2", "RpM2", "RqM2"}));
    const auto drawings = stages.drawings(crossover::WayTable[1], ".");
    ASSERT_EQ(drawings.size(), 2U);
    EXPECT_EQ(drawings[0].captions, (std::vector<std::string>{"RgM 18.7 kΩ", "RfM 11.8 kΩ"}));
    EXPECT_EQ(drawings[1].captions,
              (std::vector<std::string>{"RpM1\u20132 10 kΩ", "RqM1\u20132 10 kΩ",
                                        "RtM1\u20132 6.04 kΩ", "CtM1\u20132 2.4 nF"}));
    EXPECT_EQ(drawings[1].count, 2U);
}

// Each part of a way's stages keeps its place among the way's tolerance draws whatever the way
// holds before it: the first all-pass stage's Rt draws from the same place with and without a
// level stage, and no two parts of a way share one.
TEST(StageParts, DrawPlacesDoNotMoveWithOtherStages) {
    crossover::WayStages delayed;
    delayed.stages = {delayedBy(300.0, 3000.0)};
    crossover::WayStages both;
    both.stages = {crossover::levelStage(-4.0, PartsChoice::Fine), delayedBy(300.0, 3000.0)};
    EXPECT_EQ(delayed.circuits().front().firstDraw, both.circuits()[1].firstDraw);
    std::vector<std::size_t> places;
    for (const auto& circuit : both.circuits()) {
        for (std::size_t p = 0; p < circuit.parts.size(); ++p) {
            places.push_back(circuit.firstDraw + p);
        }
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());
    EXPECT_LT(places.back(), crossover::StageDrawsPerWay);
}

// A realistic design with the High way 4 dB down and 58 µs late, the Low way 2 dB up, with fine
// parts: each way is the untrimmed way times its stages, computed here from their parts alone.
TEST(OutputStages, WholeFilterIsTheUntrimmedFilterThroughTheStages) {
    const auto design = pellix_test::filterDesign(pellix_test::RealisticTexts);
    const auto plain = crossover::filterParts(design.sections, crossover::PartSet::Fine);
    crossover::WayOutputs outputs;
    outputs.alignment[0] = {-4.0, 58.0, 0.0, false};
    outputs.alignment[2] = {2.0, 0.0, 0.0, false};
    const auto parts = crossover::filterParts(design.sections, crossover::PartSet::Fine, outputs);

    const auto& stages = parts.stages();
    const auto* delay = stages[0].find<crossover::DelayStages>();
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->count, 2U);
    const auto* level = stages[1].find<crossover::LevelStage>();
    ASSERT_NE(level, nullptr); // 0 dB, but a level stage all the same
    EXPECT_DOUBLE_EQ(level->gain(), -1.0);
    EXPECT_FALSE(stages[1].find<crossover::DelayStages>());
    EXPECT_EQ(crossover::stageOpAmps(stages), 5U);

    const auto low = crossover::levelStage(2.0, PartsChoice::Fine);
    EXPECT_NEAR(low.levelDb(), 2.0, 0.05);
    for (const double frequency : {20.0, 300.0, 3000.0, 12000.0}) {
        SCOPED_TRACE(frequency);
        const auto trimmed = crossover::filterResponse(parts, frequency);
        const auto untrimmed = crossover::filterResponse(plain, frequency);
        const std::complex<double> s{0.0, 2.0 * std::numbers::pi * frequency};
        const double rc = 6.04 * Kilohm * 2.4 * Nanofarad;
        const std::complex<double> allPass = (1.0 - s * rc) / (1.0 + s * rc);
        const std::array<std::complex<double>, 3> expected{-(11.8 / 18.7) * allPass * allPass, -1.0,
                                                           low.gain()};
        std::complex<double> sum{};
        for (std::size_t w = 0; w < expected.size(); ++w) {
            const auto want = *untrimmed.ways[w] * expected[w];
            EXPECT_NEAR(std::abs(*trimmed.ways[w] - want), 0.0, 1e-12 * std::abs(want)) << w;
            sum += want;
        }
        EXPECT_NEAR(std::abs(*trimmed.way(crossover::Way::Sum) - sum), 0.0, 1e-12 * std::abs(sum));
    }
}

// The same level on every way gives every way the same level stage: were its parts exact in every
// build, each build's sum would be the untrimmed build's times the one gain, and the band the
// untrimmed band moved by the stages' level at every frequency. Drawn within their tolerance, the
// ways' stages differ build by build, and the band no longer moves as one.
TEST(OutputStages, BandDrawsTheStagesPartsWithinTheirTolerance) {
    const auto design = pellix_test::filterDesign(pellix_test::RealisticTexts);
    const auto untrimmed =
        crossover::toleranceBand(crossover::filterParts(design.sections, crossover::PartSet::Fine));
    crossover::WayOutputs outputs;
    for (auto& trims : outputs.alignment) {
        trims.levelDb = -6.0;
    }
    const auto parts = crossover::filterParts(design.sections, crossover::PartSet::Fine, outputs);
    const auto trimmed = crossover::toleranceBand(parts);
    ASSERT_TRUE(untrimmed && trimmed);
    const double moved = crossover::levelStage(-6.0, PartsChoice::Fine).levelDb();
    double furthest = 0.0;
    for (std::size_t p = 0; p < untrimmed->lowDb.size(); ++p) {
        for (const auto& [with, without] : {std::pair{trimmed->lowDb[p], untrimmed->lowDb[p]},
                                            std::pair{trimmed->highDb[p], untrimmed->highDb[p]}}) {
            furthest = std::max(furthest, std::abs(with - without - moved));
        }
    }
    // Exact stage parts leave a float's rounding, a millionth of a dB.
    EXPECT_GT(furthest, 0.005);
}

} // namespace
