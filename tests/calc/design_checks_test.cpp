/*
 * Tests designChecks, which turns four sections' typed texts, the parts choice and a decimal
 * separator into the advice lines shown. In the cases shown, each line about a section without
 * results comes first, then any typed value outside its advised range, then every part beyond a
 * practical limit. Numbers are written with the given separator. Each case starts from Quiet and
 * changes one or two sections with `with`.
 */
#include "calc/response/design_checks.h"
#include "filter_design_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using crossover::PartsChoice;
using pellix_test::DesignTexts;
using Lines = std::vector<std::string>;

// Every typed component inside the advised range, each pair at one frequency, no part beyond
// its limits: nothing to say.
constexpr DesignTexts Quiet{{{"10", "3000"}, {"10", "3000"}, {"10", "300"}, {"10", "300"}}};

// Takes texts by value, so Quiet stays untouched and calls can nest to change two sections.
DesignTexts with(DesignTexts texts, crossover::SectionId id, pellix_test::SectionTexts section) {
    texts[crossover::indexOf(id)] = section;
    return texts;
}

using enum crossover::SectionId;

// A case defaults to the fine parts choice and a point as separator; lines lists the expected
// output in order, with an empty list meaning no advice.
struct ChecksCase {
    std::string name;
    DesignTexts texts;
    Lines lines;
    PartsChoice choice = PartsChoice::Fine;
    std::string separator = ".";
};

void PrintTo(const ChecksCase& c, std::ostream* os) {
    *os << c.name;
}

class DesignChecksTest : public ::testing::TestWithParam<ChecksCase> {};

TEST_P(DesignChecksTest, SaysWhatApplies) {
    const auto& c = GetParam();
    EXPECT_EQ(crossover::designChecks(pellix_test::filterDesign(c.texts), c.choice, c.separator),
              c.lines);
}

// These are the tails of the impractical-part lines, which start with "name = value " in the
// fitting unit. For example, a typed 4700 kΩ is written as 4.7 MΩ and a typed 0.999 kΩ as 999 Ω.
const std::string CapacitorTooSmall = "is below 100 pF: an op-amp's input capacitance is a few pF.";
const std::string ResistorTooLarge = "is above 1 MΩ: noise and bias current grow with it.";
const std::string ResistorTooSmall = "is below 1 kΩ: it loads the op-amp's output.";
// These are the tails of a section's line, after its name. The first applies when the section's
// component is typed but it has no results; the second applies when both of its boxes are empty.
const std::string FrequencyToRetype =
    " has no results: type its frequency again to list its parts.";
const std::string NothingTyped =
    " has no results: type its component and its frequency to list its parts.";

// Sections pair HighPass with Mid-LowPass and Mid-HighPass with LowPass. A pair at different
// frequencies is named with both, as typed with the separator. In AdvisedRange, 4.7 and 10 are
// both allowed. In Impractical, limits are strict. A typed 1 kΩ or 1000 kΩ (1 MΩ) passes, while
// 0.999 kΩ and 1000.5 kΩ do not. At 20 Hz with 0.1 nF, fine parts give Ra1 56.2 MΩ and Rb1 113 MΩ,
// and coarse E24 parts give 56 and 110 MΩ.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, DesignChecksTest,
    ::testing::Values(
        ChecksCase{"Quiet", Quiet, {}},
        ChecksCase{"UpperPairApart",
                   with(Quiet, MidLowPass, {"10", "2000.5"}),
                   {"HighPass and Mid-LowPass cross at different frequencies (3000 Hz and "
                    "2000.5 Hz)."}},
        ChecksCase{"LowerPairApartWithComma",
                   with(Quiet, LowPass, {"10", "250.25"}),
                   {"Mid-HighPass and LowPass cross at different frequencies (300 Hz and "
                    "250,25 Hz)."},
                   PartsChoice::Fine,
                   ","},
        // "3000.0" and "3e3" read as the same number as "3000".
        ChecksCase{"SameNumberTypedOtherwise", with(Quiet, MidLowPass, {"10", "3e3"}), {}},
        // Without results there is no frequency to compare.
        ChecksCase{"PartnerWithoutResults",
                   with(with(Quiet, HighPass, {"10", "2000"}), MidLowPass, {"10", ""}),
                   {"Mid-LowPass" + FrequencyToRetype}},
        ChecksCase{"EverySectionWithoutResults",
                   {{{"", ""}, {"", ""}, {"", ""}, {"", ""}}},
                   {"HighPass" + NothingTyped, "Mid-LowPass" + NothingTyped,
                    "Mid-HighPass" + NothingTyped, "LowPass" + NothingTyped}}),
    [](const auto& test) { return test.param.name; });

// The advised range includes both ends; the value is written as typed, in the box's unit.
INSTANTIATE_TEST_SUITE_P(
    AdvisedRange, DesignChecksTest,
    ::testing::Values(
        ChecksCase{"Ends", {{{"4.7", "3000"}, {"10", "3000"}, {"10", "300"}, {"4.7", "300"}}}, {}},
        ChecksCase{"CapacitorAbove",
                   with(Quiet, MidHighPass, {"47", "300"}),
                   {"C2 = 47 nF is outside the advised 4.7 to 10 nF."}},
        ChecksCase{"ResistorAbove",
                   with(Quiet, MidLowPass, {"22", "3000"}),
                   {"R1 = 22 kΩ is outside the advised 4.7 to 10 kΩ."}},
        ChecksCase{"JustBelowWithComma",
                   with(Quiet, HighPass, {"4.69", "3000"}),
                   {"C1 = 4,69 nF is outside the advised 4,7 to 10 nF."},
                   PartsChoice::Fine,
                   ","},
        ChecksCase{"JustAbove",
                   with(Quiet, LowPass, {"10.01", "300"}),
                   {"R2 = 10.01 kΩ is outside the advised 4.7 to 10 kΩ."}},
        // Still said while the section has no results.
        ChecksCase{"WithoutResults",
                   with(Quiet, MidHighPass, {"47", ""}),
                   {"Mid-HighPass" + FrequencyToRetype,
                    "C2 = 47 nF is outside the advised 4.7 to 10 nF."}}),
    [](const auto& test) { return test.param.name; });

// Beyond a limit strictly: a part on it is not; the typed component is named once.
INSTANTIATE_TEST_SUITE_P(
    Impractical, DesignChecksTest,
    ::testing::Values(
        ChecksCase{"TinyCapacitorsAndHugeTypedResistor",
                   with(with(Quiet, HighPass, {"10", "20000"}), MidLowPass, {"4700", "20000"}),
                   {"R1 = 4700 kΩ is outside the advised 4.7 to 10 kΩ.",
                    "Ra1 = 562 Ω " + ResistorTooSmall, "Rc1 = 562 Ω " + ResistorTooSmall,
                    "R1 = 4.7 MΩ " + ResistorTooLarge, "Ca1 = 2.4 pF " + CapacitorTooSmall,
                    "Cb1 = 1.2 pF " + CapacitorTooSmall, "Cc1 = 2.4 pF " + CapacitorTooSmall,
                    "Cd1 = 1.2 pF " + CapacitorTooSmall}},
        // 0.1 nF is exactly 100 pF: not below.
        ChecksCase{"HugeResistorsTypedCapacitorOnTheLimit",
                   with(with(Quiet, HighPass, {"0.1", "20"}), MidLowPass, {"10", "20"}),
                   {"C1 = 0.1 nF is outside the advised 4.7 to 10 nF.",
                    "Ra1 = 56.2 MΩ " + ResistorTooLarge, "Rb1 = 113 MΩ " + ResistorTooLarge,
                    "Rc1 = 56.2 MΩ " + ResistorTooLarge, "Rd1 = 113 MΩ " + ResistorTooLarge}},
        // The coarse choice buys Rb1 from E24: 110 MΩ.
        ChecksCase{"CoarseParts",
                   with(with(Quiet, HighPass, {"0.1", "20"}), MidLowPass, {"10", "20"}),
                   {"C1 = 0.1 nF is outside the advised 4.7 to 10 nF.",
                    "Ra1 = 56 MΩ " + ResistorTooLarge, "Rb1 = 110 MΩ " + ResistorTooLarge,
                    "Rc1 = 56 MΩ " + ResistorTooLarge, "Rd1 = 110 MΩ " + ResistorTooLarge},
                   PartsChoice::Coarse},
        ChecksCase{"TypedResistorOnTheLowerLimit",
                   with(Quiet, LowPass, {"1", "300"}),
                   {"R2 = 1 kΩ is outside the advised 4.7 to 10 kΩ."}},
        ChecksCase{"TypedResistorBelowWithComma",
                   with(Quiet, LowPass, {"0.999", "300"}),
                   {"R2 = 0,999 kΩ is outside the advised 4,7 to 10 kΩ.",
                    "R2 = 999 Ω is below 1 kΩ: it loads the op-amp's output."},
                   PartsChoice::Fine,
                   ","},
        ChecksCase{"TypedResistorOnTheUpperLimit",
                   with(Quiet, LowPass, {"1000", "300"}),
                   {"R2 = 1000 kΩ is outside the advised 4.7 to 10 kΩ."}},
        ChecksCase{"TypedResistorAbove",
                   with(Quiet, LowPass, {"1000.5", "300"}),
                   {"R2 = 1000.5 kΩ is outside the advised 4.7 to 10 kΩ.",
                    "R2 = 1.0005 MΩ " + ResistorTooLarge}},
        // A typed component is checked while its section has no results.
        ChecksCase{"TypedWithoutResults",
                   with(Quiet, MidLowPass, {"4700", ""}),
                   {"Mid-LowPass" + FrequencyToRetype,
                    "R1 = 4700 kΩ is outside the advised 4.7 to 10 kΩ.",
                    "R1 = 4.7 MΩ " + ResistorTooLarge}}),
    [](const auto& test) { return test.param.name; });

} // namespace
