/*
 * Checks crossover::frequencyEdited and crossover::componentEdited. Each turns a section's typed
 * component and frequency into SectionCaptions: an echo of the component and four outputs, written
 * with a given decimal separator. Every case compares the whole captions. Any rejected input, or
 * one a float cannot hold, must show the captions that zeros() builds. A last test checks that
 * SectionTable has exactly one row per SectionId and that sectionOf returns that row.
 */
#include "calc/section_calculator.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using crossover::SectionCaptions;
using crossover::SectionId;
using enum crossover::SectionId;

// Names a section for test output; a value outside the four enumerators falls through the switch
// to "?".
const char* nameOf(SectionId id) {
    switch (id) {
    case HighPass:
        return "HighPass";
    case MidLowPass:
        return "MidLowPass";
    case MidHighPass:
        return "MidHighPass";
    case LowPass:
        return "LowPass";
    }
    return "?";
}

// The captions a rejected input must show: echo and all four outputs are the bare separator, so
// "." by default or "," when asked.
SectionCaptions zeros(const std::string& separator = ".") {
    return {separator, {separator, separator, separator, separator}};
}

struct FrequencyCase {
    SectionId section;
    std::string component;
    std::string frequency;
    SectionCaptions expected;
};

// GoogleTest calls this to name a failing parameter, so a failure shows the section and both
// quoted texts.
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << nameOf(c.section) << " component \"" << c.component << "\" frequency \"" << c.frequency
        << '"';
}

class FrequencyEditedTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyEditedTest, ShowsTheSection) {
    // In NumericLimits, MidLowPass 1e36 fails because its echo, 1e39, is past a float's largest
    // value of about 3.4e38. A LowPass frequency of 1e-300 is above zero, yet its outputs
    // overflow. HighPass at 1e10 Hz shows a zero whole part as nothing before the separator.
    const auto& c = GetParam();
    // The expected figures follow 1/(√2·2π·500·10e-9) ≈ 22507.908 and twice it, 45015.816. "4.7
    // nF" with "3000 Hz" gives the same as 4.7 with 3000, so trailing unit text is ignored.
    EXPECT_EQ(crossover::frequencyEdited(c.section, c.component, c.frequency, "."), c.expected);
}

// Worked figures: a high-pass section shows Ra, Rb, Rc, Rd as unit, doubled, unit, doubled; a
// low-pass section shows Ca, Cb, Cc, Cd as doubled, unit, doubled, unit.
INSTANTIATE_TEST_SUITE_P(
    Computed, FrequencyEditedTest,
    ::testing::Values(
        FrequencyCase{
            HighPass, "10", "500", {"10.", {"22507.908", "45015.816", "22507.908", "45015.816"}}},
        FrequencyCase{MidLowPass,
                      "10",
                      "500",
                      {"10000.", {"45.015816", "22.507908", "45.015816", "22.507908"}}},
        FrequencyCase{MidHighPass,
                      "4.7",
                      "3000",
                      {"4.7", {"7981.528", "15963.056", "7981.528", "15963.056"}}},
        FrequencyCase{
            LowPass, "4.7", "2500", {"4700.", {"19.155666", "9.577833", "19.155666", "9.577833"}}},
        FrequencyCase{MidLowPass,
                      "4.7",
                      "2500",
                      {"4700.", {"19.155666", "9.577833", "19.155666", "9.577833"}}},
        FrequencyCase{HighPass,
                      "4.7 nF",
                      "3000 Hz",
                      {"4.7", {"7981.528", "15963.056", "7981.528", "15963.056"}}}));

// The validity test: the component above zero and the frequency's whole part not zero, except in
// the LowPass section, which wants the frequency above zero and the component's whole part (in
// kilohms, as typed) not zero.
INSTANTIATE_TEST_SUITE_P(
    ValidityTest, FrequencyEditedTest,
    ::testing::Values(
        FrequencyCase{HighPass, "", "500", zeros()}, FrequencyCase{HighPass, "abc", "500", zeros()},
        FrequencyCase{HighPass, "10", "", zeros()}, FrequencyCase{HighPass, "-10", "500", zeros()},
        FrequencyCase{HighPass, "0", "500", zeros()}, FrequencyCase{HighPass, "10", "0.5", zeros()},
        FrequencyCase{MidLowPass, "10", "-0.5", zeros()},
        FrequencyCase{MidHighPass, "10", "0.4", zeros()},
        FrequencyCase{
            HighPass, "10", "0.6", {"10.", {"18756590.", "37513180.", "18756590.", "37513180."}}},
        FrequencyCase{MidHighPass,
                      "4.7",
                      "-100",
                      {"4.7", {"-239445.84", "-478891.7", "-239445.84", "-478891.7"}}},
        FrequencyCase{MidLowPass,
                      "0.4",
                      "1000",
                      {"400.", {"562.6977", "281.34885", "562.6977", "281.34885"}}},
        FrequencyCase{LowPass, "0.4", "1000", zeros()},
        FrequencyCase{LowPass, "10", "-100", zeros()}, FrequencyCase{LowPass, "10", "0", zeros()},
        FrequencyCase{LowPass, "", "500", zeros()},
        FrequencyCase{
            LowPass, "10", "0.3", {"10000.", {"75026.36", "37513.18", "75026.36", "37513.18"}}},
        FrequencyCase{
            LowPass, "0.6", "500", {"600.", {"750.2636", "375.1318", "750.2636", "375.1318"}}},
        FrequencyCase{LowPass,
                      "-10",
                      "500",
                      {"-10000.", {"-45.015816", "-22.507908", "-45.015816", "-22.507908"}}}));

// Readings and results that a float cannot hold show what a failed test shows.
INSTANTIATE_TEST_SUITE_P(
    NumericLimits, FrequencyEditedTest,
    ::testing::Values(FrequencyCase{HighPass, "1e-50", "500", zeros()},
                      FrequencyCase{HighPass, "1e-40", "500", zeros()},
                      FrequencyCase{HighPass, "1e400", "500", zeros()},
                      FrequencyCase{HighPass, "10", "1e400", zeros()},
                      FrequencyCase{MidHighPass, "10", "-1e400", zeros()},
                      FrequencyCase{MidLowPass, "1e36", "500", zeros()},
                      FrequencyCase{LowPass, "10", "1e-300", zeros()},
                      FrequencyCase{LowPass, "10", "1e400", zeros()},
                      FrequencyCase{LowPass, "1e400", "500", zeros()},
                      FrequencyCase{HighPass,
                                    "10",
                                    "1e10",
                                    {"10.", {".001125", ".002251", ".001125", ".002251"}}}));

// 3e38 still fits a float, so the echo shows it, but every output is so small that it renders as
// the bare separator.
TEST(FrequencyEdited, SmallResultsRenderAsZeroButTheComponentStays) {
    const auto captions = crossover::frequencyEdited(HighPass, "3e38", "1", ".");
    EXPECT_NE(captions.echo, ".");
    EXPECT_EQ(captions.outputs, zeros().outputs);
}

// The separator replaces "." in the echo and in every output. A rejected LowPass edit, with a
// frequency of -1 that is not above zero, shows the separator alone.
TEST(FrequencyEdited, ResultsUseTheGivenSeparator) {
    EXPECT_EQ(crossover::frequencyEdited(HighPass, "10", "500", ","),
              (SectionCaptions{"10,", {"22507,908", "45015,816", "22507,908", "45015,816"}}));
    // The literals are split after each escaped separator so that the following digits, such as
    // the 1 of 155666, are not read as more hex digits of the escape.
    EXPECT_EQ(crossover::frequencyEdited(MidLowPass, "4.7", "2500", "\xD9\xAB"),
              (SectionCaptions{"4700\xD9\xAB",
                               {"19\xD9\xAB"
                                "155666",
                                "9\xD9\xAB"
                                "577833",
                                "19\xD9\xAB"
                                "155666",
                                "9\xD9\xAB"
                                "577833"}}));
    EXPECT_EQ(crossover::frequencyEdited(LowPass, "10", "-1", ","), zeros(","));
}

// Only the leading number counts. 10 followed by 9,996 zeros and a 1 reads as 10, and 5 followed
// by a million zeros and e-999998 reads as 5e2 = 500. 500 followed by a million letters reads as
// 500. Each edit matches the plain 10 and 500.
TEST(FrequencyEdited, LongTextsGiveTheAnswerOfTheirLeadingNumber) {
    const auto expected = crossover::frequencyEdited(HighPass, "10", "500", ".");
    EXPECT_EQ(crossover::frequencyEdited(HighPass, "10." + std::string(9'996, '0') + "1",
                                         "5" + std::string(1'000'000, '0') + "e-999998", "."),
              expected);
    EXPECT_EQ(crossover::frequencyEdited(HighPass, "10", "500" + std::string(1'000'000, 'x'), "."),
              expected);
}

struct ComponentCase {
    SectionId section;
    std::string component;
    std::string echo;
};

void PrintTo(const ComponentCase& c, std::ostream* os) {
    *os << nameOf(c.section) << " component \"" << c.component << '"';
}

class ComponentEditedTest : public ::testing::TestWithParam<ComponentCase> {};

// Editing the component alone echoes it and clears every output to the separator, whatever the
// component's value.
TEST_P(ComponentEditedTest, EchoesTheComponentAndZeroesTheResults) {
    const auto& c = GetParam();
    const auto captions = crossover::componentEdited(c.section, c.component, ".");
    EXPECT_EQ(captions.echo, c.echo);
    EXPECT_EQ(captions.outputs, zeros().outputs);
}

// MidLowPass and LowPass echo the component times 1000, so 4.7 shows as 4700. and -3 as -3000. The
// other two sections echo it as typed, and whole numbers gain a trailing separator. Empty,
// unreadable, 0.000000004, 1e36 and ±1e400 all echo the bare separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentEditedTest,
    ::testing::Values(
        ComponentCase{HighPass, "4.7", "4.7"}, ComponentCase{MidHighPass, "10", "10."},
        ComponentCase{MidLowPass, "4.7", "4700."}, ComponentCase{LowPass, "0.4", "400."},
        ComponentCase{HighPass, "", "."}, ComponentCase{HighPass, "abc", "."},
        ComponentCase{LowPass, "-3", "-3000."}, ComponentCase{HighPass, "0.000000004", "."},
        ComponentCase{MidHighPass, "123456", "123456."}, ComponentCase{MidLowPass, "1e36", "."},
        ComponentCase{HighPass, "1e400", "."}, ComponentCase{HighPass, "-1e400", "."}));

TEST(ComponentEdited, UsesTheGivenSeparator) {
    EXPECT_EQ(crossover::componentEdited(MidLowPass, "4.7", ","),
              (SectionCaptions{"4700,", {",", ",", ",", ","}}));
}

// The set catches an id listed twice. Comparing addresses checks that sectionOf returns a
// reference into SectionTable itself.
TEST(SectionTable, EverySectionHasOneRow) {
    std::set<SectionId> ids;
    for (const auto& section : crossover::SectionTable) {
        ids.insert(section.id);
        EXPECT_EQ(&crossover::sectionOf(section.id), &section);
    }
    EXPECT_EQ(ids.size(), crossover::SectionTable.size());
}

} // namespace
