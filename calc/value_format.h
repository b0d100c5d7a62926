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

} // namespace crossover
