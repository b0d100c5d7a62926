/*
 * Tests how values are read from text and written back. readNumber takes the leading decimal
 * number of a string, skipping spaces and tabs before it and ignoring what follows, and returns
 * zero where no number is read. wholePart and toDisplayValue narrow a double to an int32 or a
 * float. renderValue writes a float through a display pattern with a chosen decimal separator. The
 * fixed, rounded, general and frequency writers run in one table. Each parameterised suite pairs a
 * case struct with a PrintTo overload, so gtest names a failing case by its input.
 */
#include "calc/value_format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using crossover::CapacitorPattern;
using crossover::DisplayPattern;
using crossover::ResistorPattern;

// Expected wherever the read text overflows a double, and fed to wholePart and toDisplayValue as
// an input.
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct ReadCase {
    std::string text;
    double expected;
};

// The text is quoted so that empty and blank-only cases still show in a failing test's name.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

// EXPECT_EQ counts -0.0 equal to 0.0, so only the signbit check tells "-0" and "-1e-999" apart
// from a positive zero.
TEST_P(ReadNumberTest, ReadsTheLeadingNumber) {
    const auto& [text, expected] = GetParam();
    const double value = crossover::readNumber(text);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(std::signbit(value), std::signbit(expected));
}

// A number is an optional single sign, digits and at most one '.', and it needs at least one
// digit. So ".", "-" and "+" give zero, as do "--5" and "+-5". A comma is not a point here, so
// "4,7" reads 4.
INSTANTIATE_TEST_SUITE_P(
    Plain, ReadNumberTest,
    ::testing::Values(ReadCase{"", 0.0}, ReadCase{"12abc", 12.0}, ReadCase{"4,7", 4.0},
                      ReadCase{"abc", 0.0}, ReadCase{"4.7", 4.7}, ReadCase{"-2.5", -2.5},
                      ReadCase{"+2", 2.0}, ReadCase{".5", 0.5}, ReadCase{"-.5", -0.5},
                      ReadCase{"5.", 5.0}, ReadCase{".", 0.0}, ReadCase{"-", 0.0},
                      ReadCase{"+", 0.0}, ReadCase{"--5", 0.0}, ReadCase{"+-5", 0.0},
                      ReadCase{"1.2.3", 1.2}, ReadCase{"007", 7.0}, ReadCase{"-0", -0.0}));

// Leading spaces and tabs are skipped but a newline is not, so "\n5" reads nothing. The sign must
// touch the number, and reading stops at the first blank after it.
INSTANTIATE_TEST_SUITE_P(Blanks, ReadNumberTest,
                         ::testing::Values(ReadCase{"  \t3.5", 3.5}, ReadCase{" -3", -3.0},
                                           ReadCase{"1 2", 1.0}, ReadCase{"- 5", 0.0},
                                           ReadCase{"\n5", 0.0}, ReadCase{"5 ", 5.0}));

// An exponent counts only when a digit follows the e and its optional sign; otherwise the mantissa
// alone stands, so "1e-x" gives 1. "1.5e2.5" stops at the second point. Without a mantissa digit,
// as in "e5", nothing is read.
INSTANTIATE_TEST_SUITE_P(Exponents, ReadNumberTest,
                         ::testing::Values(ReadCase{"1e3", 1000.0}, ReadCase{"1E-2", 0.01},
                                           ReadCase{"2e+3x", 2000.0}, ReadCase{"1e", 1.0},
                                           ReadCase{"1e+", 1.0}, ReadCase{"1e-x", 1.0},
                                           ReadCase{"1.5e2.5", 150.0}, ReadCase{"e5", 0.0},
                                           ReadCase{".e5", 0.0}));

// Words for infinity and NaN, a hex prefix and bytes that are not ASCII digits all give zero.
// "0x10" reads its leading 0 and stops at the x.
INSTANTIATE_TEST_SUITE_P(NotNumbers, ReadNumberTest,
                         ::testing::Values(ReadCase{"inf", 0.0}, ReadCase{"-infinity", 0.0},
                                           ReadCase{"nan", 0.0}, ReadCase{"0x10", 0.0},
                                           ReadCase{"\xEF\xBC\x95", 0.0}));

// Magnitudes beyond a double become a signed infinity, and those too small become a signed zero. A
// zero mantissa stays zero under any exponent, even one with more digits than an integer holds.
// The scale set by the point and the exponent combine before the range check. For example,
// "0.0001e310" gives 1e-4 × 1e310 = 1e306, not an overflow, and 400 zeros then "1e800" gives
// 1e-401 × 1e800 = 1e399, which is infinite.
INSTANTIATE_TEST_SUITE_P(
    BeyondADouble, ReadNumberTest,
    ::testing::Values(ReadCase{"1e999", Infinity}, ReadCase{"-1e999", -Infinity},
                      ReadCase{"1e-999", 0.0}, ReadCase{"-1e-999", -0.0}, ReadCase{"0e999", 0.0},
                      ReadCase{"0.000e99999999999999999999", 0.0},
                      ReadCase{"1e99999999999999999999", Infinity},
                      ReadCase{std::string("1").append(400, '0'), Infinity},
                      ReadCase{std::string("0.").append(400, '0').append("1"), 0.0},
                      ReadCase{std::string("0.").append(400, '0').append("1e800"), Infinity},
                      ReadCase{"0.0001e310", 1e306}));

// A million trailing letters are ignored. The final 1 after 9996 zeros is far below half a unit in
// the last place of 10, so 10.0 comes back exactly. A hundred thousand dashes hold no digit and
// read zero.
TEST(ReadNumber, LongTextsReadAsTheirLeadingNumber) {
    EXPECT_EQ(crossover::readNumber("500" + std::string(1'000'000, 'x')), 500.0);
    EXPECT_EQ(crossover::readNumber("10." + std::string(9'996, '0') + "1"), 10.0);
    EXPECT_EQ(crossover::readNumber(std::string(100'000, ' ') + "7"), 7.0);
    EXPECT_EQ(crossover::readNumber(std::string(100'000, '-')), 0.0);
}

struct WholeCase {
    double value;
    std::int32_t expected;
};

class WholePartTest : public ::testing::TestWithParam<WholeCase> {};

// Exact halves go to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2, -2.5 → -2.
// 0.49999999999999994, the largest double under one half, gives 0. 2147483647.4 rounds to
// INT32_MAX itself. Anything beyond either limit, including the infinities, saturates, and NaN
// gives 0.
TEST_P(WholePartTest, RoundsHalfToEvenAndSaturates) {
    EXPECT_EQ(crossover::wholePart(GetParam().value), GetParam().expected);
}

constexpr auto Highest = std::numeric_limits<std::int32_t>::max();
constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Cases, WholePartTest,
    ::testing::Values(WholeCase{0.0, 0}, WholeCase{0.5, 0}, WholeCase{0.51, 1}, WholeCase{-0.5, 0},
                      WholeCase{-0.51, -1}, WholeCase{1.5, 2}, WholeCase{2.5, 2},
                      WholeCase{-1.5, -2}, WholeCase{-2.5, -2}, WholeCase{0.49999999999999994, 0},
                      WholeCase{-100.0, -100}, WholeCase{2147483646.5, 2147483646},
                      WholeCase{2147483647.4, Highest}, WholeCase{3e9, Highest},
                      WholeCase{-3e9, Lowest}, WholeCase{-2147483648.0, Lowest},
                      WholeCase{Infinity, Highest}, WholeCase{-Infinity, Lowest},
                      WholeCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// The nearest float is returned while it is finite; -1e-50 lies below every float and comes back
// as a zero.
TEST(DisplayValue, RoundsToTheNearestFloatWithinRange) {
    EXPECT_EQ(crossover::toDisplayValue(4.7), 4.7F);
    EXPECT_EQ(crossover::toDisplayValue(-1e-50), -0.0F);
    const auto floatMax = static_cast<double>(std::numeric_limits<float>::max());
    EXPECT_EQ(crossover::toDisplayValue(floatMax), std::numeric_limits<float>::max());
    EXPECT_EQ(crossover::toDisplayValue(-floatMax), -std::numeric_limits<float>::max());
    // Just under FLT_MAX plus half an ulp still rounds down to FLT_MAX; from there on it is gone.
    EXPECT_EQ(crossover::toDisplayValue(std::nextafter(0x1.ffffffp127, 0.0)),
              std::numeric_limits<float>::max());
    // 0x1.ffffffp127 lies exactly halfway between FLT_MAX and 2^128, and the tie rounds to the
    // even side, 2^128, which overflows, so there is no value.
    EXPECT_FALSE(crossover::toDisplayValue(0x1.ffffffp127).has_value());
    EXPECT_FALSE(crossover::toDisplayValue(3.5e38).has_value());
    EXPECT_FALSE(crossover::toDisplayValue(-Infinity).has_value());
    EXPECT_FALSE(crossover::toDisplayValue(std::nan("")).has_value());
}

struct RenderCase {
    float value;
    DisplayPattern pattern;
    std::string separator;
    std::string expected;
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.value << " through \"" << c.pattern.text << "\" with '" << c.separator << "'";
}

class RenderValueTest : public ::testing::TestWithParam<RenderCase> {};

// The cases show that zero of either sign renders as the bare separator, with no zero before the
// point. Whole numbers end in the separator ("-45."), and FLT_MAX is written out in all its
// integer digits.
TEST_P(RenderValueTest, WritesThroughThePattern) {
    const auto& c = GetParam();
    EXPECT_EQ(crossover::renderValue(c.value, c.pattern, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RenderValueTest,
                         ::testing::Values(RenderCase{0.0F, CapacitorPattern, ".", "."},
                                           RenderCase{0.0F, ResistorPattern, ".", "."},
                                           RenderCase{-0.0F, ResistorPattern, ".", "."},
                                           RenderCase{0.5F, CapacitorPattern, ".", ".5"},
                                           RenderCase{22.5F, CapacitorPattern, ".", "22.5"},
                                           RenderCase{-45.0F, ResistorPattern, ".", "-45."},
                                           RenderCase{10000.0F, ResistorPattern, ".", "10000."},
                                           RenderCase{123456.0F, CapacitorPattern, ".", "123456."},
                                           RenderCase{4.7F, CapacitorPattern, ".", "4.7"},
                                           RenderCase{4.7F, ResistorPattern, ".", "4.7"},
                                           RenderCase{22507.908F, ResistorPattern, ".",
                                                      "22507.908"},
                                           RenderCase{3.4028235e38F, ResistorPattern, ".",
                                                      "340282346638528859811704183484516925440."}));

// CapacitorPattern keeps eight decimals (5e-9 → ".00000001", 0.123456789 → ".12345679"), and
// ResistorPattern keeps six (-5e-7 → "-.000001"). A value under half the last place, such as
// 4.9e-9 against 0.5e-8, renders as the bare separator and loses its sign. 0.9999999 rounds up to
// "1.".
INSTANTIATE_TEST_SUITE_P(Rounding, RenderValueTest,
                         ::testing::Values(RenderCase{4.9e-9F, CapacitorPattern, ".", "."},
                                           RenderCase{-4.9e-9F, CapacitorPattern, ".", "."},
                                           RenderCase{4.9e-7F, ResistorPattern, ".", "."},
                                           RenderCase{5e-9F, CapacitorPattern, ".", ".00000001"},
                                           RenderCase{-5e-7F, ResistorPattern, ".", "-.000001"},
                                           RenderCase{0.9999999F, ResistorPattern, ".", "1."},
                                           RenderCase{0.123456789F, CapacitorPattern, ".",
                                                      ".12345679"},
                                           RenderCase{0.1234564F, ResistorPattern, ".", ".123456"},
                                           RenderCase{1e-45F, CapacitorPattern, ".", "."}));

// The separator is any string and is put in as given, including a multibyte one.
INSTANTIATE_TEST_SUITE_P(Separators, RenderValueTest,
                         ::testing::Values(RenderCase{22.5F, CapacitorPattern, ",", "22,5"},
                                           RenderCase{0.0F, CapacitorPattern, ",", ","},
                                           RenderCase{-45.0F, ResistorPattern, ",", "-45,"},
                                           RenderCase{22.5F, CapacitorPattern, "\xD9\xAB",
                                                      "22\xD9\xAB"
                                                      "5"}));

// The number writers side by side: each case names its writer, so that where two writers part
// (an exact half, a value next to a step of the unit) the table shows both.
struct TextCase {
    // Only printed by PrintTo, so that a failure names the writer used.
    const char* writer;
    // Every writer is called through this signature: the value and the separator.
    std::string (*write)(double, std::string_view);
    double value;
    std::string separator;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.writer << '(' << c.value << ", '" << c.separator << "')";
}

class NumberTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, WritesTheNumber) {
    const auto& c = GetParam();
    EXPECT_EQ(c.write(c.value, c.separator), c.expected);
}

// These lambdas capture nothing, so they convert to TextCase's function pointer while fixing the
// decimal count.
constexpr auto OneDecimal = [](double v, std::string_view s) {
    return crossover::fixedText(v, 1, s);
};
constexpr auto RoundedOne = [](double v, std::string_view s) {
    return crossover::roundedText(v, 1, s);
};
constexpr auto RoundedTwo = [](double v, std::string_view s) {
    return crossover::roundedText(v, 2, s);
};

INSTANTIATE_TEST_SUITE_P(
    Decimals, NumberTextTest,
    ::testing::Values(
        // 0.05 is a little above its decimal, 0.25 exactly half, -0.15 a little above its half.
        TextCase{"fixed", OneDecimal, 0.05, ".", "0.1"},
        TextCase{"rounded", RoundedOne, 0.05, ".", "0.1"},
        TextCase{"fixed", OneDecimal, 0.25, ".", "0.2"},
        TextCase{"rounded", RoundedOne, 0.25, ".", "0.3"},
        TextCase{"fixed", OneDecimal, -0.15, ".", "-0.1"},
        TextCase{"rounded", RoundedOne, -0.15, ".", "-0.2"},
        TextCase{"fixed", OneDecimal, -0.04, ".", "-0.0"},
        TextCase{"rounded", RoundedOne, -0.04, ".", "0.0"},
        TextCase{"rounded", RoundedTwo, -0.004, ".", "0.00"},
        TextCase{"rounded", RoundedTwo, -3.996, ",", "-4,00"},
        TextCase{"fixed", OneDecimal, 54.04, ",", "54,0"},
        TextCase{"general", crossover::generalText, 58.00000000000001, ".", "58"},
        TextCase{"general", crossover::generalText, 12.5, ",", "12,5"},
        TextCase{"general", crossover::generalText, 1e-5, ",", "1e-05"},
        TextCase{"general", crossover::generalText, 1234567.0, ".", "1.23457e+06"}));

// frequencyText chooses Hz or kHz after rounding to three significant figures: 999.5 → "1.00 kHz",
// 999.4 → "999 Hz", 99.96 → "100 Hz". The unit-first writer chooses the unit from the unrounded
// value, so 999.5 stays in Hz as "1000 Hz" and 99.96 keeps one decimal as "100.0 Hz". On the exact
// half 134.5, one writer goes up to 135 and the other goes to the even 134. typedFrequencyText
// writes the value as it stands, always in Hz.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, NumberTextTest,
    ::testing::Values(
        TextCase{"frequency", crossover::frequencyText, 1000.0, ".", "1.00 kHz"},
        TextCase{"unit first", crossover::frequencyTextUnitFirst, 1000.0, ".", "1.00 kHz"},
        TextCase{"frequency", crossover::frequencyText, 999.5, ".", "1.00 kHz"},
        TextCase{"unit first", crossover::frequencyTextUnitFirst, 999.5, ".", "1000 Hz"},
        TextCase{"frequency", crossover::frequencyText, 999.4, ".", "999 Hz"},
        TextCase{"frequency", crossover::frequencyText, 99.96, ".", "100 Hz"},
        TextCase{"unit first", crossover::frequencyTextUnitFirst, 99.96, ".", "100.0 Hz"},
        TextCase{"frequency", crossover::frequencyText, 134.5, ".", "135 Hz"},
        TextCase{"unit first", crossover::frequencyTextUnitFirst, 134.5, ".", "134 Hz"},
        TextCase{"frequency", crossover::frequencyText, 20000.0, ".", "20.0 kHz"},
        TextCase{"frequency", crossover::frequencyText, 0.0, ".", "0 Hz"},
        TextCase{"frequency", crossover::frequencyText, 3000.0, ",", "3,00 kHz"},
        TextCase{"unit first", crossover::frequencyTextUnitFirst, 3000.0, ",", "3,00 kHz"},
        TextCase{"typed", crossover::typedFrequencyText, 2500.0, ".", "2500 Hz"},
        TextCase{"typed", crossover::typedFrequencyText, 0.1, ".", "0.1 Hz"},
        TextCase{"typed", crossover::typedFrequencyText, 1234.5, ",", "1234,5 Hz"}));

} // namespace
