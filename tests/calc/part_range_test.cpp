// A section whose parts no one makes has no usable parts for any reader of the filter: the bill
// of materials, its CSV, the netlist, the response and the checks, which say why.
#include "calc/export/bill_of_materials.h"
#include "calc/export/csv.h"
#include "calc/export/netlist.h"
#include "calc/response/curves.h"
#include "calc/response/design_checks.h"
#include "filter_design_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using crossover::PartsChoice;
using crossover::PartSet;
using crossover::SectionId;
using pellix_test::DesignTexts;

const std::string OutsideRange =
    "HighPass has no usable parts: one lies outside 1 mΩ to 1 TΩ or 1 fF to 1 F.";

struct RangeCase {
    std::string name;
    pellix_test::SectionTexts highPass;
    bool typedListed; // C1 itself lies in the range and is listed, as it is without results
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class PartRangeTest : public ::testing::TestWithParam<RangeCase> {
  protected:
    [[nodiscard]] crossover::FilterDesign design() const {
        DesignTexts texts = pellix_test::RealisticTexts;
        texts[crossover::indexOf(SectionId::HighPass)] = GetParam().highPass;
        return pellix_test::filterDesign(texts);
    }
};

// What leaves the program holds no figure that is not finite, and no absurdly long number.
void expectPlainNumbers(const std::string& text) {
    for (const char* bad : {"inf", "nan", "0000000000"}) {
        EXPECT_EQ(text.find(bad), std::string::npos) << bad << " in\n" << text;
    }
}

TEST_P(PartRangeTest, NoReaderUsesTheSection) {
    const auto filter = design();
    for (const auto choice : crossover::AllPartsChoices) {
        const auto bom = crossover::billOfMaterials(crossover::buildFilter(filter, choice, {}), 1);
        EXPECT_EQ(bom.unlisted, std::vector{SectionId::HighPass});
        // The section's computed parts are not listed, nor C1 outside the range; the other
        // sections' parts are.
        const auto listed = [&bom](std::string_view name) {
            return std::any_of(bom.rows.begin(), bom.rows.end(), [name](const auto& row) {
                return std::find(row.references.begin(), row.references.end(), name) !=
                       row.references.end();
            });
        };
        for (const auto name : {"Ra1", "Rb1", "Rc1", "Rd1"}) {
            EXPECT_FALSE(listed(name)) << name;
        }
        EXPECT_EQ(listed("C1"), GetParam().typedListed);
        EXPECT_TRUE(listed("C2"));
        expectPlainNumbers(crossover::billOfMaterialsCsv(bom));
        expectPlainNumbers(crossover::spiceNetlist(crossover::buildFilter(filter, choice, {})));

        const auto checks = crossover::designChecks(filter, choice, ".");
        EXPECT_NE(std::find(checks.begin(), checks.end(), OutsideRange), checks.end());
        for (const auto& line : checks) {
            expectPlainNumbers(line);
        }
    }
    for (const auto set : crossover::AllPartSets) {
        const auto parts = crossover::filterParts(filter.sections, set);
        EXPECT_FALSE(parts.section(SectionId::HighPass).has_value());
        EXPECT_TRUE(parts.section(SectionId::LowPass).has_value());
        // No sum without the High branch; the branches that are there are finite throughout.
        const auto curves = crossover::responseCurves(parts);
        EXPECT_FALSE(curves.way(crossover::Way::High).has_value());
        EXPECT_FALSE(curves.way(crossover::Way::Sum).has_value());
        ASSERT_TRUE(curves.way(crossover::Way::Low).has_value());
        for (const auto way : {crossover::Way::Mid, crossover::Way::Low}) {
            for (const double level : curves.way(way)->levelDb) {
                EXPECT_TRUE(std::isfinite(level));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartRangeTest,
    ::testing::Values(
        // C1 of 7.1e23 F: the section has results the main window shows, and no part to buy.
        RangeCase{"HugeComponent", {"7.1e32", "3000"}, false},
        // C1 of 1e-39 F at 1e51 Hz: resistors of 0.000000000000113 Ω.
        RangeCase{"TinyComponentAbsurdFrequency", {"1e-30", "1e51"}, false},
        // A sensible C1 at a frequency no resistor reaches.
        RangeCase{"AbsurdFrequency", {"10", "1e20"}, true}),
    [](const auto& test) { return test.param.name; });

} // namespace
