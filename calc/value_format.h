// Reading numbers from box texts and writing values as label captions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace crossover {

// A share written as a percentage: "5 %" of tolerance, "67 %" of a delay.
inline constexpr double PercentPerUnit = 100.0;

// A digit-placeholder pattern: "#" writes a digit only where the value has a significant one,
// "." stands for the decimal separator.
struct DisplayPattern {
    std::string_view text;

    // Number of "#" after the point: the decimal places a value is rounded to.
    [[nodiscard]] constexpr int fractionPlaces() const {
        const auto point = text.find('.');
        if (point == std::string_view::npos) {
            return 0;
        }
        int places = 0;
        for (const char c : text.substr(point + 1)) {
            places += c == '#' ? 1 : 0;
        }
        return places;
    }
};

// Every value in nanofarads.
inline constexpr DisplayPattern CapacitorPattern{"###.########"};
// Every value in ohms.
inline constexpr DisplayPattern ResistorPattern{"#####.######"};

// Reads the number a box's text begins with. Leading blanks and tabs are skipped; then an
// optional sign, digits with at most one point (".5" and "5." are numbers), and an exponent
// ("e" or "E", optional sign) when at least one digit follows it. The point is the only decimal
// separator: a comma ends the number. Text that does not begin with a number reads as 0.
// A number too large for a double reads as an infinity of its sign; one too small as zero.
[[nodiscard]] double readNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even one, and saturates at the limits of a
// 32-bit signed integer. Anything that is not a number gives 0.
[[nodiscard]] std::int32_t wholePart(double value);

// Stores a double as the 32-bit float a label shows, rounded to nearest. Gives nothing when the
// double is not finite or lies beyond the range of a float.
[[nodiscard]] std::optional<float> toDisplayValue(double value);

// Writes a value through a pattern: rounded half away from zero to the pattern's decimal places
// (starting from the float's shortest round-trip decimal form), no leading or trailing zeros, the
// separator always written, a minus sign only for a value that does not round to zero.
[[nodiscard]] std::string renderValue(float value, DisplayPattern pattern,
                                      std::string_view decimalSeparator);

// A held value as the user typed it rather than as the float it is held in (4.7, not
// 4.69999980926513671875): the float's shortest round-trip decimal form, read back as a double.
[[nodiscard]] double asTyped(float held);

// The functions below write numbers with the separator given and never through the C library,
// whose decimal point follows the process's locale.

// A number to this many decimals, rounded as printf's "%.*f" rounds the double it is given (an
// exact half to even): "54.0", "-0.0" for a small negative number.
[[nodiscard]] std::string fixedText(double value, int decimals, std::string_view decimalSeparator);

// A number as the user reads it to this many decimals: rounded half away from zero at the last
// decimal shown (-0.15 gives "-0.2", as if it were exact), and "0.0" rather than "-0.0" for a
// number that rounds to zero.
[[nodiscard]] std::string roundedText(double value, int decimals,
                                      std::string_view decimalSeparator);

// A number as printf's "%g" writes it: six significant digits, no trailing zeros, an exponent
// only for the very small or large: "58", "12.5", "1e-05".
[[nodiscard]] std::string generalText(double value, std::string_view decimalSeparator);

// A frequency to three significant digits, rounded before the unit is chosen: "134 Hz",
// "3.00 kHz", "20.0 kHz", and 999.6 Hz reads "1.00 kHz". What is not a positive number is written
// as generalText writes it, in Hz.
[[nodiscard]] std::string frequencyText(double hertz, std::string_view decimalSeparator);

// A frequency to three significant digits of the unit chosen before rounding: as frequencyText
// except next to a step of the unit or of the digits' width, where the rounded value keeps one
// digit more: 999.6 Hz reads "1000 Hz", 99.96 Hz "100.0 Hz". Takes a positive frequency.
[[nodiscard]] std::string frequencyTextUnitFirst(double hertz, std::string_view decimalSeparator);

// A file size in whole megabytes: "10 MB".
[[nodiscard]] std::string megabytesText(std::size_t bytes);

// A frequency as read from its box: the double's shortest decimal form that reads back as the
// same double, without an exponent, in Hz: "2500 Hz", "0.1 Hz".
[[nodiscard]] std::string typedFrequencyText(double hertz, std::string_view decimalSeparator);

// A part as the parts list sorts and words it.
enum class PartKind { Resistor, Capacitor, OpAmp };

// Values that differ by rounding alone (a typed value scaled to farads, a standard value rebuilt
// from its digits) are the same value.
inline constexpr double SameValueRelative = 1e-9;

// value * 10^exponent with a single rounding: 10^k is exact up to 10^22, 10^-k is not, so a
// negative exponent divides.
[[nodiscard]] double timesPowerOfTen(double value, int exponent);

// A value's number to twelve significant digits in plain notation, without trailing zeros: 7.5
// farads' worth of float noise away from 7.5 still reads "7.5".
[[nodiscard]] std::string shortestNumber(double value, std::string_view decimalSeparator);

struct UnitPrefix {
    int exponent; // the unit in ohms or farads is 10^exponent
    std::string_view unit;
};
inline constexpr UnitPrefix Milliohms{-3, "mΩ"};
inline constexpr UnitPrefix Ohms{0, "Ω"};
inline constexpr UnitPrefix Kilohms{3, "kΩ"};
inline constexpr UnitPrefix Megohms{6, "MΩ"};
inline constexpr UnitPrefix Teraohms{12, "TΩ"};
inline constexpr UnitPrefix Femtofarads{-15, "fF"};
inline constexpr UnitPrefix Picofarads{-12, "pF"};
inline constexpr UnitPrefix Nanofarads{-9, "nF"};
inline constexpr UnitPrefix Microfarads{-6, "µF"};
inline constexpr UnitPrefix Farads{0, "F"};

struct ValueText {
    std::string number;
    std::string_view unit;
};

// A value in ohms or farads with the prefix that keeps the number from 1 to below 1000: "3.74"
// "kΩ", "1.2" "nF". Below the smallest prefix and above the largest the number leaves that range.
[[nodiscard]] ValueText valueText(double value, PartKind kind, std::string_view decimalSeparator);
// The same in the unit given: 4.7 MΩ in kilohms is "4700" "kΩ".
[[nodiscard]] ValueText valueText(double value, UnitPrefix prefix,
                                  std::string_view decimalSeparator);

} // namespace crossover
