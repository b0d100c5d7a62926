// Feeds arbitrary bytes as box texts to both operations of every section and checks each caption
// two ways: its shape (an optional leading minus, digits, the separator exactly once, no more
// decimals than its pattern) and its digits, against a slower reference written here apart from
// the calculation: its own reading of the text (strtod), the design equation in long double, and
// its own search for a float's shortest decimal form and rounding of it. Where the reference
// cannot decide (a value within a hair of a float rounding boundary), the digits are not compared.
// Beside that it checks what always holds: a equals c and b equals d, b is twice a within the
// float's rounding, and every separator gives the same digits.
#include "calc/section_calculator.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace {

using crossover::FilterSection;
using crossover::SectionCaptions;

// The decimal separators the captions are written with: a point, a comma, and a two-byte one.
constexpr auto Separators = std::to_array<std::string_view>({".", ",", "\xD9\xAB"});
constexpr std::string_view Point = Separators.front();

[[noreturn]] void fail(const char* what, std::string_view caption = {}) {
    std::fprintf(stderr, "section_fuzzer: %s [%.*s]\n", what, static_cast<int>(caption.size()),
                 caption.data());
    std::abort();
}

// ---- Shape -------------------------------------------------------------------------------------

bool isPlainNumber(std::string_view caption, std::string_view separator, int places) {
    const auto at = caption.find(separator);
    if (at == std::string_view::npos || caption.find(separator, at + 1) != std::string_view::npos) {
        return false;
    }
    std::string_view digits = caption.substr(0, at);
    if (!digits.empty() && digits.front() == '-') {
        digits.remove_prefix(1);
        // A minus sign stands only before a value that is not zero.
        if (caption.size() == separator.size() + 1) {
            return false;
        }
    }
    const std::string_view fraction = caption.substr(at + separator.size());
    if (fraction.size() > static_cast<std::size_t>(places)) {
        return false;
    }
    for (const auto part : {digits, fraction}) {
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
    }
    return fraction.empty() || fraction.back() != '0';
}

void checkShape(const SectionCaptions& captions, const FilterSection& section,
                std::string_view separator) {
    if (!isPlainNumber(captions.echo, separator, section.echoPattern().fractionPlaces())) {
        fail("echo caption is not a plain number", captions.echo);
    }
    for (const auto& output : captions.outputs) {
        if (!isPlainNumber(output, separator, section.outputPattern().fractionPlaces())) {
            fail("output caption is not a plain number", output);
        }
    }
}

// ---- Reference ---------------------------------------------------------------------------------

// The number a box's text begins with: blanks and tabs, a sign, digits with at most one point and
// at least one digit, then an exponent only when a digit follows its letter and sign. strtod reads
// the part found; beyond a double it gives an infinity, below the smallest subnormal zero.
double referenceReading(std::string_view text) {
    std::string number;
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) {
        return 0.0;
    }
    if (text[i] == '+' || text[i] == '-') {
        number += text[i++];
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number += c;
    }
    if (!seenDigit) {
        return 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exponent(1, 'e');
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponent += text[j++];
        }
        const std::size_t digitsFrom = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            exponent += text[j++];
        }
        if (j > digitsFrom) {
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

// Whether the text's reading rounds, halves to even, to a whole number other than zero.
bool roundsToNonZero(double value) {
    return std::nearbyint(value) != 0.0; // the default rounding mode: to nearest, ties to even
}

// A value as a label holds it, if the reference can say which float that is: nothing when it is
// beyond a float, and a skip when it lies so near the middle between two floats (or the edge of
// the float range) that the calculation's double arithmetic may round it either way.
struct Stored {
    bool decided = true;
    std::optional<float> value;
};

// Relative error the calculation's double arithmetic may carry into a value (a handful of
// roundings at 2^-53 each), with a wide margin.
constexpr long double Hair = 1e-12L;

Stored store(long double exact) {
    const long double edge = static_cast<long double>(FLT_MAX) +
                             (static_cast<long double>(FLT_MAX) -
                              static_cast<long double>(std::nextafter(FLT_MAX, 0.0F))) /
                                 2.0L;
    const long double tolerance = std::fabs(exact) * Hair;
    if (std::fabs(std::fabs(exact) - edge) <= tolerance) {
        return {false, std::nullopt};
    }
    if (std::fabs(exact) > edge) {
        return {true, std::nullopt};
    }
    const auto nearest = static_cast<float>(exact);
    for (const float neighbour :
         {std::nextafter(nearest, -INFINITY), std::nextafter(nearest, INFINITY)}) {
        const long double middle =
            (static_cast<long double>(nearest) + static_cast<long double>(neighbour)) / 2.0L;
        if (std::fabs(exact - middle) <= tolerance) {
            return {false, std::nullopt};
        }
    }
    return {true, nearest};
}

// The digits of a float's shortest decimal form that reads back as the same float, as an integer
// and a power of ten: value = digits * 10^exponent. Among equally short forms the nearest wins.
struct Decimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

std::optional<float> readsBackAs(std::uint64_t digits, int exponent) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%llue%d", static_cast<unsigned long long>(digits),
                  exponent);
    return std::strtof(text.data(), nullptr);
}

Decimal shortestForm(float magnitude) {
    constexpr int MostDigits = 9; // FLT_DECIMAL_DIG: always enough to read back
    for (int precision = 1; precision <= MostDigits; ++precision) {
        std::array<char, 48> text{};
        std::snprintf(text.data(), text.size(), "%.*e", precision - 1,
                      static_cast<double>(magnitude));
        // "d.ddde+XX": the digits without the point, and the exponent of the last one.
        std::uint64_t digits = 0;
        const char* c = text.data();
        for (; *c != 'e'; ++c) {
            if (*c != '.') {
                digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            }
        }
        const int exponent = std::atoi(c + 1) - (precision - 1);
        // The correctly rounded form (ties to even) is the nearest, and wins when it reads back.
        // Where it does not, it lies just outside the narrow side of a power of two, and its
        // neighbour on the other side of the value may still read back.
        for (const std::uint64_t candidate : {digits, digits - 1, digits + 1}) {
            if (candidate != 0 && readsBackAs(candidate, exponent) == magnitude) {
                return Decimal{candidate, exponent};
            }
        }
    }
    fail("no shortest form within FLT_DECIMAL_DIG digits");
}

// The caption for a value: a whole float prints as its exact digits (the shortest fixed form of
// a whole number is the number itself); anything else from its shortest decimal form, rounded
// half away from zero to the pattern's places by integer division.
std::string referenceCaption(float value, int places) {
    const float magnitude = std::fabs(value);
    std::string scaled; // the rounded magnitude times 10^places, as decimal digits
    if (magnitude == std::trunc(magnitude)) {
        std::array<char, 64> whole{};
        std::snprintf(whole.data(), whole.size(), "%.0f", static_cast<double>(magnitude));
        scaled = whole.data();
        scaled.append(static_cast<std::size_t>(places), '0');
    } else {
        const Decimal form = shortestForm(magnitude);
        const int shift = form.exponent + places;
        if (shift >= 0) {
            scaled =
                std::to_string(form.digits) + std::string(static_cast<std::size_t>(shift), '0');
        } else if (-shift > 19) {
            scaled = "0"; // at most nine digits: far below half a unit of the last place
        } else {
            std::uint64_t unit = 1;
            for (int i = 0; i < -shift; ++i) {
                unit *= 10;
            }
            std::uint64_t kept = form.digits / unit;
            if (form.digits % unit >= unit / 2) { // at least half a unit: away from zero
                ++kept;
            }
            scaled = std::to_string(kept);
        }
    }
    const auto width = static_cast<std::size_t>(places) + 1;
    if (scaled.size() < width) {
        scaled.insert(0, width - scaled.size(), '0');
    }
    std::string integer = scaled.substr(0, scaled.size() - static_cast<std::size_t>(places));
    std::string fraction = scaled.substr(integer.size());
    while (!integer.empty() && integer.front() == '0') {
        integer.erase(0, 1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    const bool minus = std::signbit(value) && !(integer.empty() && fraction.empty());
    return (minus ? "-" : "") + integer + std::string(Point) + fraction;
}

// The chosen component as the section holds it: nanofarads as typed, kilohms as ohms.
long double heldExactly(const FilterSection& section, double reading) {
    constexpr long double OhmsPerKilohm = 1000.0L;
    return section.kind == crossover::ComponentKind::ResistorChosen
               ? static_cast<long double>(reading) * OhmsPerKilohm
               : static_cast<long double>(reading);
}

// The three values behind a section's labels after a frequency change, or zeros; nothing when
// the reference cannot decide.
struct Expected {
    float component = 0.0F;
    float unit = 0.0F;
    float doubled = 0.0F;
};

std::optional<Expected> referenceDesign(const FilterSection& section,
                                        std::string_view componentText,
                                        std::string_view frequencyText) {
    const double component = referenceReading(componentText);
    const double frequency = referenceReading(frequencyText);
    if (!std::isfinite(component) || !std::isfinite(frequency)) {
        return Expected{};
    }
    const bool valid = section.test == crossover::ValidityTest::PositiveFrequencyWholeComponent
                           ? frequency > 0.0 && roundsToNonZero(component)
                           : component > 0.0 && roundsToNonZero(frequency);
    if (!valid) {
        return Expected{};
    }
    const Stored chosen = store(heldExactly(section, component));
    if (!chosen.decided) {
        return std::nullopt;
    }
    if (!chosen.value || *chosen.value == 0.0F) {
        return Expected{};
    }
    // q = 1 / (sqrt(2) * 2 * 3.14159265 * f * X * 1e-9), with the design's own value of pi.
    const long double q =
        1.0L / (std::sqrt(2.0L) * 2.0L * 3.14159265L * static_cast<long double>(frequency) *
                static_cast<long double>(*chosen.value) * 1e-9L);
    const Stored unit = store(q);
    const Stored doubled = store(2.0L * q);
    if (!unit.decided || !doubled.decided) {
        return std::nullopt;
    }
    if (!unit.value || !doubled.value) {
        return Expected{};
    }
    return Expected{*chosen.value, *unit.value, *doubled.value};
}

std::optional<SectionCaptions> referenceCaptions(const FilterSection& section,
                                                 const std::optional<Expected>& values) {
    if (!values) {
        return std::nullopt;
    }
    SectionCaptions captions;
    captions.echo = referenceCaption(values->component, section.echoPattern().fractionPlaces());
    for (std::size_t i = 0; i < section.outputs.size(); ++i) {
        const float value = section.outputs[i].value == crossover::OutputValue::Unit
                                ? values->unit
                                : values->doubled;
        captions.outputs[i] = referenceCaption(value, section.outputPattern().fractionPlaces());
    }
    return captions;
}

// ---- Relations ---------------------------------------------------------------------------------

// The caption with the point in place of its separator.
std::string withPoint(std::string caption, std::string_view separator) {
    const auto at = caption.find(separator);
    if (at != std::string::npos) {
        caption.replace(at, separator.size(), Point);
    }
    return caption;
}

void checkSameDigits(const SectionCaptions& withPointSeparator, const SectionCaptions& other,
                     std::string_view separator) {
    if (withPoint(other.echo, separator) != withPointSeparator.echo) {
        fail("the separator changes the echo's digits", other.echo);
    }
    for (std::size_t i = 0; i < other.outputs.size(); ++i) {
        if (withPoint(other.outputs[i], separator) != withPointSeparator.outputs[i]) {
            fail("the separator changes an output's digits", other.outputs[i]);
        }
    }
}

// a = c, b = d, and the doubled value twice the unit one within the rounding of a float (half a
// float ulp of each) and of the captions (half a unit of the last place of each).
void checkOutputs(const FilterSection& section, const SectionCaptions& captions) {
    const auto& out = captions.outputs;
    if (out[0] != out[2] || out[1] != out[3]) {
        fail("a differs from c or b from d", out[0]);
    }
    const bool aIsUnit = section.outputs[0].value == crossover::OutputValue::Unit;
    const long double unit = std::strtold((aIsUnit ? out[0] : out[1]).c_str(), nullptr);
    const long double doubled = std::strtold((aIsUnit ? out[1] : out[0]).c_str(), nullptr);
    const long double lastPlace = std::pow(10.0L, -section.outputPattern().fractionPlaces());
    const long double allowed =
        1.5L * lastPlace + std::fabs(doubled) * static_cast<long double>(FLT_EPSILON);
    if (std::fabs(doubled - 2.0L * unit) > allowed) {
        fail("b is not twice a", out[1]);
    }
}

void compare(const SectionCaptions& actual, const std::optional<SectionCaptions>& expected) {
    if (expected && actual != *expected) {
        std::fprintf(stderr, "expected %s %s %s %s %s\n", expected->echo.c_str(),
                     expected->outputs[0].c_str(), expected->outputs[1].c_str(),
                     expected->outputs[2].c_str(), expected->outputs[3].c_str());
        std::fprintf(stderr, "actual   %s %s %s %s %s\n", actual.echo.c_str(),
                     actual.outputs[0].c_str(), actual.outputs[1].c_str(),
                     actual.outputs[2].c_str(), actual.outputs[3].c_str());
        fail("the captions differ from the reference", actual.echo);
    }
}

void checkSection(const FilterSection& section, std::string_view component,
                  std::string_view frequency) {
    // A component change: the component as held, and zeros.
    const auto edited = crossover::componentEdited(section.id, component, Point);
    checkShape(edited, section, Point);
    for (const auto& output : edited.outputs) {
        if (output != Point) {
            fail("a component change left a result", output);
        }
    }
    const Stored held = store(heldExactly(section, referenceReading(component)));
    if (held.decided) {
        compare(edited, referenceCaptions(section, Expected{held.value.value_or(0.0F)}));
    }

    // A frequency change: the design, or zeros.
    const auto computed = crossover::frequencyEdited(section.id, component, frequency, Point);
    checkShape(computed, section, Point);
    checkOutputs(section, computed);
    compare(computed, referenceCaptions(section, referenceDesign(section, component, frequency)));

    for (const auto separator : Separators) {
        const auto otherEdited = crossover::componentEdited(section.id, component, separator);
        const auto otherComputed =
            crossover::frequencyEdited(section.id, component, frequency, separator);
        checkShape(otherEdited, section, separator);
        checkShape(otherComputed, section, separator);
        checkSameDigits(edited, otherEdited, separator);
        checkSameDigits(computed, otherComputed, separator);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first zero byte splits the input into the component text and the frequency text.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view component = input.substr(0, split);
    const std::string_view frequency =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    for (const auto& section : crossover::SectionTable) {
        checkSection(section, component, frequency);
    }
    return 0;
}
