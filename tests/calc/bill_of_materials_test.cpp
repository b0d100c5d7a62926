/*
 * These tests check the bill of materials that billOfMaterials builds from a filter. Each filter
 * comes from design texts through the fixture's filterDesign and then buildFilter, with a parts
 * choice and optional output-way trims, for a number of channels. bomCells turns each row into
 * fixed columns: quantity, number, unit, kind, tolerance, series, references and note. The tests
 * compare those cells with cellsOf, look up single rows with rowWith, and sum quantities by kind
 * with totalOf. They cover row order, the merging of equal values, the series used under each
 * parts choice, scaling with channels, sections that have no results, and the formatting done by
 * valueText.
 */
#include "calc/export/bill_of_materials.h"
#include "calc/stages/stage_lines.h"
#include "filter_design_fixture.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

using crossover::BillOfMaterials;
using crossover::PartKind;
using crossover::PartsChoice;
using crossover::SectionId;
using pellix_test::DesignTexts;
using pellix_test::RealisticTexts;
using Cells = std::array<std::string, crossover::BomColumnCount>;

// Each row is rendered in bill order, with the given decimal separator placed in the number cell.
std::vector<Cells> cellsOf(const BillOfMaterials& bom, std::string_view separator = ".") {
    std::vector<Cells> cells;
    for (const auto& row : bom.rows) {
        cells.push_back(crossover::bomCells(row, separator));
    }
    return cells;
}

// The row holding a reference, empty cells when there is none.
Cells rowWith(const BillOfMaterials& bom, std::string_view reference) {
    // The first row whose references contain the name is returned. When no row has it, the result
    // is an array of empty strings, so comparing against Cells{} tests that a part is absent.
    for (const auto& row : bom.rows) {
        if (std::find(row.references.begin(), row.references.end(), reference) !=
            row.references.end()) {
            return crossover::bomCells(row, ".");
        }
    }
    return {};
}

// This is the op-amp row's note when the filter has no output stages; with stages, the note gains
// a third clause.
const std::string OpAmpNote = "one per cell and one for the buffer";

// The quantities of every row of one kind are summed in long long, to compare with per-channel
// counts times channels.
long long totalOf(const BillOfMaterials& bom, PartKind kind) {
    return std::accumulate(bom.rows.begin(), bom.rows.end(), 0LL, [kind](long long sum, auto& row) {
        return sum + (row.kind == kind ? row.quantity : 0);
    });
}

// Resistors come first in ascending value, then capacitors in ascending value, then the op-amp row
// last. Each quantity is the per-channel count times 2. For example, the 10 kΩ row holds 4 R1 and
// 4 R2 per channel, which makes 16. The 18 op-amps are 9 per channel.
TEST(BillOfMaterials, RealisticDesignFineTwoChannels) {
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(pellix_test::filterDesign(RealisticTexts), PartsChoice::Fine, {}),
        2);
    const std::vector<Cells> expected{
        {"2", "150", "Ω", "resistor", "1 %", "E96", "Rs", "metal film"},
        {"4", "3.74", "kΩ", "resistor", "1 %", "E96", "Ra1, Rc1", "metal film"},
        {"4", "7.5", "kΩ", "resistor", "1 %", "E96", "Rb1, Rd1", "metal film"},
        {"4", "8.06", "kΩ", "resistor", "1 %", "E96", "Ra2, Rc2", "metal film"},
        {"16", "10", "kΩ", "resistor", "1 %", "E96", "R1, R2", "metal film"},
        {"4", "15.8", "kΩ", "resistor", "1 %", "E96", "Rb2, Rd2", "metal film"},
        {"4", "100", "kΩ", "resistor", "1 %", "E96", "Rin, Rf", "metal film"},
        {"2", "3", "pF", "capacitor", "5 %", "E24", "Cf", "C0G"},
        {"4", "3.9", "nF", "capacitor", "5 %", "E24", "Cb1, Cd1", "C0G"},
        {"4", "7.5", "nF", "capacitor", "5 %", "E24", "Ca1, Cc1", "C0G"},
        {"8", "10", "nF", "capacitor", "5 %", "E24", "C1", "C0G"}, // 10 nF is still C0G
        {"4", "39", "nF", "capacitor", "5 %", "E24", "Cb2, Cd2", "film"},
        {"8", "47", "nF", "capacitor", "5 %", "E24", "C2", "film"},
        {"4", "75", "nF", "capacitor", "5 %", "E24", "Ca2, Cc2", "film"},
        {"18", "", "", "op-amp", "", "", "", OpAmpNote},
    };
    const auto rows = cellsOf(bom);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;
    }
    // Every section of the realistic design has results, so no section is reported as unlisted.
    EXPECT_TRUE(bom.unlisted.empty());
}

// The tweeter 4 dB down and 58 µs later, the woofer 2 dB up, the Mid driver connected swapped: a
// level stage on every way (Mid's at 0 dB, Rg = Rf), two all-pass stages on High; their parts join
// the rows of their values, and each stage has an op-amp.
TEST(BillOfMaterials, OutputStagesJoinTheRowsOfTheirValues) {
    // There is one trim per output way, in the order High, Mid, Low, matching the H, M and L
    // suffixes below. The first field is the level in dB, the second the delay in µs, and the last
    // marks a driver that is connected swapped.
    const crossover::PerOutputWay<crossover::WayAlignment> trims{
        {{-4.0, 58.0, 0.0, false}, {0.0, 0.0, 0.0, true}, {2.0, 0.0, 0.0, false}}};
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const auto bom =
        crossover::billOfMaterials(crossover::buildFilter(design, PartsChoice::Fine, {trims}), 2);
    // RfH / RgH = 11.8 / 18.7 ≈ 0.631, which is about -4.0 dB. The low way's pair below gives 11.5
    // / 9.09 ≈ 1.265, which is about +2.0 dB.
    EXPECT_EQ(rowWith(bom, "RgH"),
              (Cells{"2", "18.7", "kΩ", "resistor", "1 %", "E96", "RgH", "metal film"}));
    EXPECT_EQ(rowWith(bom, "RfH"),
              (Cells{"2", "11.8", "kΩ", "resistor", "1 %", "E96", "RfH", "metal film"}));
    EXPECT_EQ(rowWith(bom, "RtH2"),
              (Cells{"4", "6.04", "kΩ", "resistor", "1 %", "E96", "RtH1, RtH2", "metal film"}));
    EXPECT_EQ(rowWith(bom, "CtH1"),
              (Cells{"4", "2.4", "nF", "capacitor", "5 %", "E24", "CtH1, CtH2", "C0G"}));
    // The equal pairs and Mid's 0 dB stage after the typed 10 kΩ resistors.
    EXPECT_EQ(rowWith(bom, "RqH1"),
              (Cells{"28", "10", "kΩ", "resistor", "1 %", "E96",
                     "R1, R2, RpH1, RqH1, RpH2, RqH2, RgM, RfM", "metal film"}));
    // Only the number cell is checked for the low way's level pair.
    EXPECT_EQ(rowWith(bom, "RgL")[1], "9.09");
    EXPECT_EQ(rowWith(bom, "RfL")[1], "11.5");
    // Nine op-amps, three level stages and two all-pass stages a channel.
    EXPECT_EQ(crossover::bomCells(bom.rows.back(), "."),
              (Cells{"28", "", "", "op-amp", "", "", "",
                     "one per cell, one for the buffer, one per output stage"}));
    // Per channel there are 19 base resistors. The three level stages add 6 more (Rg and Rf each),
    // and the two all-pass stages add Rp, Rq and Rt each, another 6. The two CtH capacitors join
    // the 17 base capacitors. The op-amps come to 9 + 3 + 2 = 14 a channel, which is the 28 above,
    // and the 10 kΩ row's 28 is 16 + 8 + 4 in the same way.
    EXPECT_EQ(totalOf(bom, PartKind::Resistor), (19LL + 6 + 6) * 2);
    EXPECT_EQ(totalOf(bom, PartKind::Capacitor), (17LL + 2) * 2);
    EXPECT_EQ(bom.swapped, std::vector{crossover::Way::Mid});
    EXPECT_EQ(crossover::swappedDriverLine(crossover::Way::Mid),
              "Connect the Mid driver with its terminals swapped.");
}

// Only the number cell takes the comma. Row 1 is the 3.74 kΩ row in the realistic design's order.
TEST(BillOfMaterials, CommaSeparatorReachesNumbersOnly) {
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(pellix_test::filterDesign(RealisticTexts), PartsChoice::Fine, {}),
        1);
    const auto rows = cellsOf(bom, ",");
    EXPECT_EQ(rows[1],
              (Cells{"2", "3,74", "kΩ", "resistor", "1 %", "E96", "Ra1, Rc1", "metal film"}));
}

// Coarse parts: E24 resistors at 5 %, E12 capacitors at 10 %; 3 pF is no E12 value, so the
// buffer's Cf, which nobody types, comes from the next finer series that holds it: E24 at 5 %.
TEST(BillOfMaterials, CoarseBuysTheBufferFromTheCoarseSeries) {
    // This bill is for one channel, so each quantity is the per-channel count.
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(pellix_test::filterDesign(RealisticTexts), PartsChoice::Coarse, {}),
        1);
    EXPECT_EQ(rowWith(bom, "Cf"), (Cells{"1", "3", "pF", "capacitor", "5 %", "E24", "Cf", "C0G"}));
    EXPECT_EQ(rowWith(bom, "Rs"),
              (Cells{"1", "150", "Ω", "resistor", "5 %", "E24", "Rs", "metal film"}));
    EXPECT_EQ(rowWith(bom, "C2"),
              (Cells{"4", "47", "nF", "capacitor", "10 %", "E12", "C2", "film"}));
    EXPECT_EQ(rowWith(bom, "Ra1"),
              (Cells{"2", "3.9", "kΩ", "resistor", "5 %", "E24", "Ra1, Rc1", "metal film"}));
}

// A case builds a bill for two channels from its texts and expects the whole row that holds
// reference.
struct RowCase {
    std::string name;
    DesignTexts texts;
    std::string_view reference;
    Cells expected;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class BomRowTest : public ::testing::TestWithParam<RowCase> {};

// Every case uses fine parts and two channels, so each quantity is twice the per-channel count.
TEST_P(BomRowTest, ListsTheRow) {
    const auto& c = GetParam();
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(pellix_test::filterDesign(c.texts), PartsChoice::Fine, {}), 2);
    EXPECT_EQ(rowWith(bom, c.reference), c.expected);
}

// Each design is four sections of {component, frequency}, in the order HighPass, MidLowPass,
// MidHighPass, LowPass. In the first case the typed 7.5 nF C1 (4 a channel) meets the computed Ca1
// and Cc1 (1 each), giving 6 per channel and 12 in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, BomRowTest,
    ::testing::Values(
        // A typed capacitor equal to computed ones comes first in the result rows.
        RowCase{"TypedMergesWithComputed",
                {{{"7.5", "3000"}, {"10", "3000"}, {"47", "300"}, {"10", "300"}}},
                "C1",
                {"12", "7.5", "nF", "capacitor", "5 %", "E24", "C1, Ca1, Cc1", "C0G"}},
        // A computed resistor equal to a later section's typed one.
        RowCase{"ComputedMergesWithLaterTyped",
                {{{"10", "3000"}, {"10", "3000"}, {"47", "300"}, {"7.5", "300"}}},
                "R2",
                {"12", "7.5", "kΩ", "resistor", "1 %", "E96", "Rb1, Rd1, R2", "metal film"}},
        // The buffer's names follow the sections'.
        RowCase{"TypedMergesWithBuffer",
                {{{"10", "3000"}, {"100", "3000"}, {"47", "300"}, {"10", "300"}}},
                "Rin",
                {"12", "100", "kΩ", "resistor", "1 %", "E96", "R1, Rin, Rf", "metal film"}},
        // 4.8 nF is no E24 value; 10.5 kΩ is no E24 value but an E96 one.
        RowCase{"TypedOutsideTheSeries",
                {{{"4.8", "3000"}, {"10", "3000"}, {"47", "300"}, {"10", "300"}}},
                "C1",
                {"8", "4.8", "nF", "capacitor", "5 %", "as typed", "C1", "C0G"}},
        RowCase{"TypedInTheFineSeries",
                {{{"10", "3000"}, {"10.5", "3000"}, {"47", "300"}, {"10", "300"}}},
                "R1",
                {"8", "10.5", "kΩ", "resistor", "1 %", "E96", "R1", "metal film"}},
        // Just above 10 nF a capacitor is film.
        RowCase{"FilmAboveTenNanofarads",
                {{{"10.1", "3000"}, {"10", "3000"}, {"47", "300"}, {"10", "300"}}},
                "C1",
                {"8", "10.1", "nF", "capacitor", "5 %", "as typed", "C1", "film"}}),
    [](const auto& test) { return test.param.name; });

// Per channel: four of each of the four typed components, sixteen computed parts, the buffer's
// three resistors and one capacitor, and nine op-amps.
class BomChannelsTest : public ::testing::TestWithParam<int> {};

// Every row scales linearly with the channels, so the row count stays the same. Per channel there
// are 19 resistors (Rs, 4 R1, 4 R2, 8 computed, Rin and Rf), 17 capacitors (4 C1, 4 C2, 8 computed
// and Cf) and 9 op-amps.
TEST_P(BomChannelsTest, EveryQuantityScalesWithTheChannels) {
    const int channels = GetParam();
    const auto design = pellix_test::filterDesign(RealisticTexts);
    const auto one =
        crossover::billOfMaterials(crossover::buildFilter(design, PartsChoice::Fine, {}), 1);
    const auto bom =
        crossover::billOfMaterials(crossover::buildFilter(design, PartsChoice::Fine, {}), channels);
    ASSERT_EQ(bom.rows.size(), one.rows.size());
    for (std::size_t i = 0; i < bom.rows.size(); ++i) {
        EXPECT_EQ(bom.rows[i].quantity, one.rows[i].quantity * channels) << "row " << i;
    }
    EXPECT_EQ(totalOf(bom, PartKind::Resistor), 19LL * channels);
    EXPECT_EQ(totalOf(bom, PartKind::Capacitor), 17LL * channels);
    EXPECT_EQ(totalOf(bom, PartKind::OpAmp), 9LL * channels);
}

INSTANTIATE_TEST_SUITE_P(Channels, BomChannelsTest, ::testing::Values(1, 2, 3, 8));

// A bill for zero or negative channels has no rows at all.
TEST(BillOfMaterials, NoChannelsNoRows) {
    const auto design = pellix_test::filterDesign(RealisticTexts);
    for (const int channels : {0, -1}) {
        EXPECT_TRUE(crossover::billOfMaterials(
                        crossover::buildFilter(design, PartsChoice::Fine, {}), channels)
                        .rows.empty())
            << channels;
    }
}

// Every case damages only the third section's texts.
struct MissingCase {
    std::string name;
    DesignTexts texts;
    std::vector<SectionId> unlisted;
    long long typedC2; // how many C2 are listed, for two channels
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class BomMissingSectionTest : public ::testing::TestWithParam<MissingCase> {};

// The missing section's computed Ra2 to Rd2 disappear. The typed C2 stays whenever its component
// text still counts: 8 for NoFrequency and NegativeFrequency, and no row for the others. All 18
// op-amps stay. The Ra1 and Cb2 rows keep 4, which is 2 a channel.
TEST_P(BomMissingSectionTest, ListsNoComputedPartsButKeepsTheTypedOneAndTheOpAmps) {
    const auto& c = GetParam();
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(pellix_test::filterDesign(c.texts), PartsChoice::Fine, {}), 2);
    EXPECT_EQ(bom.unlisted, c.unlisted);
    for (const auto name : {"Ra2", "Rb2", "Rc2", "Rd2"}) {
        EXPECT_EQ(rowWith(bom, name), Cells{}) << name;
    }
    const auto c2 = rowWith(bom, "C2");
    EXPECT_EQ(c2[0], c.typedC2 == 0 ? "" : std::to_string(c.typedC2));
    EXPECT_EQ(totalOf(bom, PartKind::OpAmp), 18);
    // The other sections are all there.
    EXPECT_EQ(rowWith(bom, "Ra1")[0], "4");
    EXPECT_EQ(rowWith(bom, "Cb2")[0], "4");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BomMissingSectionTest,
    ::testing::Values(
        // Its frequency box not typed into yet: the echo label still shows 47 nF.
        MissingCase{"NoFrequency",
                    {{{"10", "3000"}, {"10", "3000"}, {"47", ""}, {"10", "300"}}},
                    {SectionId::MidHighPass},
                    8},
        // The validity test fails: all five labels show zero.
        MissingCase{"ClearedFrequency",
                    {{{"10", "3000"}, {"10", "3000"}, {"47", "0"}, {"10", "300"}}},
                    {SectionId::MidHighPass},
                    0},
        MissingCase{"ClearedComponent",
                    {{{"10", "3000"}, {"10", "3000"}, {"", "300"}, {"10", "300"}}},
                    {SectionId::MidHighPass},
                    0},
        // A negative frequency passes the section's test, but no part can be bought for it.
        MissingCase{"NegativeFrequency",
                    {{{"10", "3000"}, {"10", "3000"}, {"47", "-300"}, {"10", "300"}}},
                    {SectionId::MidHighPass},
                    8}),
    [](const auto& test) { return test.param.name; });

// With an empty design every section is unlisted. Only Rs, Rin and Rf, Cf, and an op-amp row with
// no references are left, in that order.
TEST(BillOfMaterials, EmptyDesignListsTheBufferAndTheOpAmps) {
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(crossover::FilterDesign{}, PartsChoice::Fine, {}), 1);
    EXPECT_EQ(bom.unlisted.size(), crossover::SectionCount);
    std::vector<std::string> references;
    for (const auto& row : cellsOf(bom)) {
        references.push_back(row[6]);
    }
    EXPECT_EQ(references, (std::vector<std::string>{"Rs", "Rin, Rf", "Cf", ""}));
}

// The line uses the section's caption form, so MidLowPass becomes "Mid-LowPass".
TEST(BillOfMaterials, UnlistedSectionLineNamesTheSectionAsItsCaptionDoes) {
    EXPECT_EQ(crossover::unlistedSectionLine(SectionId::HighPass),
              "HighPass has no results; its parts are not listed.");
    EXPECT_EQ(crossover::unlistedSectionLine(SectionId::MidLowPass),
              "Mid-LowPass has no results; its parts are not listed.");
}

// The value is given in base units, and the expected number and unit are the text valueText should
// produce for it.
struct ValueCase {
    std::string name;
    double value; // ohms or farads
    PartKind kind;
    std::string number;
    std::string unit;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTextTest : public ::testing::TestWithParam<ValueCase> {};

// A prefix is chosen so the number falls between 1 and just under 1000. Past the largest prefix
// the number keeps growing, as in 2.2e9 Ω → "2200" MΩ and 4.7e-3 F → "4700" µF. Below the smallest
// it drops under 1, as in "0.47" Ω and "0.5" pF. Float noise from typed values must not show, so
// 47.0F nF still prints "47".
TEST_P(ValueTextTest, KeepsTheNumberFromOneToBelowAThousandWithoutNoise) {
    const auto& c = GetParam();
    const auto text = crossover::valueText(c.value, c.kind, ".");
    EXPECT_EQ(text.number, c.number);
    EXPECT_EQ(text.unit, c.unit);
}

// Typed values reach farads through a float and a product, so they carry noise in the last bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTextTest,
    ::testing::Values(ValueCase{"Ohms", 150.0, PartKind::Resistor, "150", "Ω"},
                      ValueCase{"Kilohms", 3740.0, PartKind::Resistor, "3.74", "kΩ"},
                      ValueCase{"JustBelowAKilohm", 999.0, PartKind::Resistor, "999", "Ω"},
                      ValueCase{"AKilohm", 1000.0, PartKind::Resistor, "1", "kΩ"},
                      ValueCase{"Megohms", 113e6, PartKind::Resistor, "113", "MΩ"},
                      ValueCase{"BeyondMegohms", 2.2e9, PartKind::Resistor, "2200", "MΩ"},
                      ValueCase{"BelowOhms", 0.47, PartKind::Resistor, "0.47", "Ω"},
                      ValueCase{"Picofarads", 3e-12, PartKind::Capacitor, "3", "pF"},
                      ValueCase{"Nanofarads", 7.5e-9, PartKind::Capacitor, "7.5", "nF"},
                      ValueCase{"TypedNanofarads",
                                static_cast<double>(47.0F) * crossover::FaradsPerNanofarad,
                                PartKind::Capacitor, "47", "nF"},
                      ValueCase{"TypedOneNanofarad", 1.0 * crossover::FaradsPerNanofarad,
                                PartKind::Capacitor, "1", "nF"},
                      ValueCase{"TypedTenthNanofarad",
                                crossover::asTyped(0.1F) * crossover::FaradsPerNanofarad,
                                PartKind::Capacitor, "100", "pF"},
                      ValueCase{"Microfarads", 2.2e-6, PartKind::Capacitor, "2.2", "µF"},
                      ValueCase{"BeyondMicrofarads", 4.7e-3, PartKind::Capacitor, "4700", "µF"},
                      ValueCase{"BelowPicofarads", 0.5e-12, PartKind::Capacitor, "0.5", "pF"},
                      ValueCase{"ManyDigits", 4712.3457, PartKind::Resistor, "4.7123457", "kΩ"}),
    [](const auto& test) { return test.param.name; });

} // namespace
