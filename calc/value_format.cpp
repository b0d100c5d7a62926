#include "calc/value_format.h"

#include "calc/units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace crossover {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}

// Integer digits of the largest double, with room for a sign and a point.
constexpr std::size_t LongestFixedInteger = 312;
// Significant digits of a frequency's text, and of a number printf's "%g" writes.
constexpr int FrequencyDigits = 3;
constexpr int GeneralDigits = 6;
constexpr double Decade = 10.0;

// Characters a std::to_chars call wrote, with its decimal point as the separator given.
std::string withSeparator(std::string_view digits, std::string_view decimalSeparator) {
    std::string text(digits);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

// Decimals that leave this many significant digits of a positive number.
int decimalsFor(double number, int significant) {
    return std::max(0, significant - 1 - static_cast<int>(std::floor(std::log10(number))));
}

// Smallest magnitude that rounds to infinity when stored in a float: FLT_MAX plus half an ulp.
constexpr double FloatOverflowThreshold = 0x1.ffffffp127;

// Where the number at the start of a text lies: [start, end) is handed to std::from_chars, the
// exponent (if any) starts at mantissaEnd.
struct ScannedNumber {
    bool negative = false;
    std::size_t start = 0;
    std::size_t mantissaEnd = 0;
    std::size_t end = 0;
};

std::optional<ScannedNumber> scanNumber(std::string_view text) {
    ScannedNumber number;
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at] == '-';
        ++at;
    }
    // std::from_chars takes no plus sign, so the number is handed over without its sign.
    number.start = at;
    at = skipDigits(text, at);
    bool anyDigit = at > number.start;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = at + 1;
        at = skipDigits(text, fractionStart);
        anyDigit = anyDigit || at > fractionStart;
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    number.mantissaEnd = at;
    number.end = at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) {
            number.end = exponentEnd;
        }
    }
    return number;
}

// For a number std::from_chars found out of range: whether it is too large (rather than too small)
// for a double, from the decimal order of its first significant digit plus its exponent.
bool isTooLarge(std::string_view text, const ScannedNumber& number) {
    const std::string_view mantissa = text.substr(number.start, number.mantissaEnd - number.start);
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto firstSignificant = mantissa.find_first_not_of("0.");
    if (firstSignificant == std::string_view::npos) {
        return false; // all zeros
    }
    // Digits before the point count up from 1; zeros after the point count down from 0.
    constexpr long long saturation = 1'000'000'000'000LL;
    long long order = firstSignificant < point
                          ? static_cast<long long>(point - firstSignificant)
                          : -static_cast<long long>(firstSignificant - point - 1);
    if (number.end > number.mantissaEnd) {
        std::string_view exponent =
            text.substr(number.mantissaEnd + 1, number.end - number.mantissaEnd - 1);
        const bool negativeExponent = exponent.front() == '-';
        if (exponent.front() == '+' || exponent.front() == '-') {
            exponent.remove_prefix(1);
        }
        long long value = 0;
        for (const char digit : exponent) {
            value = std::min(saturation, value * 10 + (digit - '0'));
        }
        order += negativeExponent ? -value : value;
    }
    return order > 0;
}

// Twelve digits keep every typed float (nine digits at most) and drop the noise of scaling.
constexpr int SignificantDigits = 12;

constexpr std::array ResistorPrefixes{Ohms, Kilohms, Megohms};
constexpr std::array CapacitorPrefixes{Picofarads, Nanofarads, Microfarads};

} // namespace

double readNumber(std::string_view text) {
    const auto number = scanNumber(text);
    if (!number) {
        return 0.0;
    }
    double magnitude = 0.0;
    const char* first = text.data() + number->start;
    const auto [ptr, ec] = std::from_chars(first, text.data() + number->end, magnitude);
    if (ec == std::errc::result_out_of_range) {
        magnitude = isTooLarge(text, *number) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc{} || ptr == first) {
        magnitude = 0.0;
    }
    return number->negative ? -magnitude : magnitude;
}

std::int32_t wholePart(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (whole <= static_cast<double>(lowest)) {
        return lowest;
    }
    if (whole >= static_cast<double>(highest)) {
        return highest;
    }
    return static_cast<std::int32_t>(whole);
}

std::optional<float> toDisplayValue(double value) {
    if (!(std::fabs(value) < FloatOverflowThreshold)) {
        return std::nullopt; // NaN, an infinity, or a value that would round to one
    }
    return static_cast<float>(value);
}

std::string renderValue(float value, DisplayPattern pattern, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        value = 0.0F;
    }
    // Shortest form that reads back as the same float, in plain fixed notation: at most 39
    // integer digits for FLT_MAX, and about 50 places for the smallest subnormal.
    std::array<char, 128> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    const std::string_view shortest(
        buffer.data(), ec == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0);

    const bool negative = !shortest.empty() && shortest.front() == '-';
    const std::string_view unsignedText = shortest.substr(negative ? 1 : 0);
    const auto point = unsignedText.find('.');
    std::string integerDigits(unsignedText.substr(0, point));
    std::string fractionDigits(point == std::string_view::npos ? std::string_view{}
                                                               : unsignedText.substr(point + 1));

    const auto places = static_cast<std::size_t>(pattern.fractionPlaces());
    if (fractionDigits.size() > places) {
        // Half away from zero: the first dropped digit decides, as the digits are the magnitude.
        const bool roundUp = fractionDigits[places] >= '5';
        fractionDigits.resize(places);
        if (roundUp) {
            std::string digits = integerDigits + fractionDigits;
            auto position = digits.size();
            bool carry = true;
            while (carry && position > 0) {
                --position;
                if (digits[position] == '9') {
                    digits[position] = '0';
                } else {
                    ++digits[position];
                    carry = false;
                }
            }
            if (carry) {
                digits.insert(digits.begin(), '1');
            }
            integerDigits = digits.substr(0, digits.size() - places);
            fractionDigits = digits.substr(digits.size() - places);
        }
    }

    const auto firstSignificant = integerDigits.find_first_not_of('0');
    integerDigits.erase(0, firstSignificant == std::string::npos ? integerDigits.size()
                                                                 : firstSignificant);
    const auto lastSignificant = fractionDigits.find_last_not_of('0');
    fractionDigits.resize(lastSignificant == std::string::npos ? 0 : lastSignificant + 1);

    std::string caption;
    caption.reserve(integerDigits.size() + decimalSeparator.size() + fractionDigits.size() + 1);
    if (negative && !(integerDigits.empty() && fractionDigits.empty())) {
        caption += '-';
    }
    caption += integerDigits;
    caption += decimalSeparator;
    caption += fractionDigits;
    return caption;
}

double asTyped(float held) {
    // Sign, nine significant digits, point and a four-character exponent fit with room to spare.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), held);
    double value = static_cast<double>(held);
    if (written.ec == std::errc{}) {
        std::from_chars(text.data(), written.ptr, value);
    }
    return value;
}

std::string fixedText(double value, int decimals, std::string_view decimalSeparator) {
    std::string buffer(LongestFixedInteger + static_cast<std::size_t>(std::max(0, decimals)), '\0');
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, std::max(0, decimals));
    buffer.resize(ec == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0);
    return withSeparator(buffer, decimalSeparator);
}

std::string roundedText(double value, int decimals, std::string_view decimalSeparator) {
    const double scale = std::pow(Decade, decimals);
    const double rounded = std::round(value * scale) / scale;
    return fixedText(rounded == 0.0 ? 0.0 : rounded, decimals, decimalSeparator);
}

std::string generalText(double value, std::string_view decimalSeparator) {
    // Sign, six digits, point and a five-character exponent.
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::general, GeneralDigits);
    const std::string_view digits(
        buffer.data(), ec == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0);
    return withSeparator(digits, decimalSeparator);
}

std::string frequencyText(double hertz, std::string_view decimalSeparator) {
    if (!std::isfinite(hertz) || hertz <= 0.0) {
        return generalText(hertz, decimalSeparator) + " Hz";
    }
    const double unit =
        std::pow(Decade, std::floor(std::log10(hertz)) - static_cast<double>(FrequencyDigits - 1));
    const double rounded = std::round(hertz / unit) * unit;
    const bool kilo = rounded >= units::Kilo;
    const double number = kilo ? rounded / units::Kilo : rounded;
    return fixedText(number, decimalsFor(number, FrequencyDigits), decimalSeparator) +
           (kilo ? " kHz" : " Hz");
}

std::string frequencyTextUnitFirst(double hertz, std::string_view decimalSeparator) {
    const bool kilo = hertz >= units::Kilo;
    const double number = kilo ? hertz / units::Kilo : hertz;
    return fixedText(number, decimalsFor(number, FrequencyDigits), decimalSeparator) +
           (kilo ? " kHz" : " Hz");
}

std::string megabytesText(std::size_t bytes) {
    return std::to_string(bytes / units::BytesPerMegabyte) + " MB";
}

std::string typedFrequencyText(double hertz, std::string_view decimalSeparator) {
    // The largest double has 309 integer digits; the smallest subnormal takes 327 characters.
    std::array<char, 512> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), hertz,
                                         std::chars_format::fixed);
    const std::string_view digits(
        buffer.data(), ec == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0);
    return withSeparator(digits, decimalSeparator) + " Hz";
}

double timesPowerOfTen(double value, int exponent) {
    double power = 1.0;
    for (int i = 0; i < std::abs(exponent); ++i) {
        power *= Decade;
    }
    return exponent < 0 ? value / power : value * power;
}

std::string shortestNumber(double value, std::string_view decimalSeparator) {
    if (value == 0.0) {
        value = 0.0; // no "-0"
    }
    const int magnitude = value == 0.0 || !std::isfinite(value)
                              ? 0
                              : static_cast<int>(std::floor(std::log10(std::abs(value))));
    const int decimals = std::max(0, SignificantDigits - 1 - magnitude);
    // The largest double has 309 integer digits; the smallest subnormal takes 335 decimals here.
    std::array<char, 1024> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    std::string_view digits(buffer.data(),
                            ec == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0);
    const auto point = digits.find('.');
    if (point != std::string_view::npos) {
        digits.remove_suffix(digits.size() - (digits.find_last_not_of('0') + 1));
        if (digits.back() == '.') {
            digits.remove_suffix(1);
        }
    }
    std::string text(digits.substr(0, point));
    if (point < digits.size()) {
        text += decimalSeparator;
        text += digits.substr(point + 1);
    }
    return text;
}

ValueText valueText(double value, PartKind kind, std::string_view decimalSeparator) {
    const auto prefixes = kind == PartKind::Capacitor ? CapacitorPrefixes : ResistorPrefixes;
    UnitPrefix chosen = prefixes.front();
    for (const auto& prefix : prefixes) {
        if (timesPowerOfTen(value, -prefix.exponent) * (1.0 + SameValueRelative) >= 1.0) {
            chosen = prefix;
        }
    }
    return valueText(value, chosen, decimalSeparator);
}

ValueText valueText(double value, UnitPrefix prefix, std::string_view decimalSeparator) {
    return {shortestNumber(timesPowerOfTen(value, -prefix.exponent), decimalSeparator),
            prefix.unit};
}

} // namespace crossover
