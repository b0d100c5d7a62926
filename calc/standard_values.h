// The standard values a builder can buy (IEC 60063's E series) and the one nearest an ideal value.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace crossover {

enum class Series { E6, E12, E24, E48, E96, E192 };

inline constexpr std::array AllSeries{Series::E6,  Series::E12, Series::E24,
                                      Series::E48, Series::E96, Series::E192};

// "E6", "E12", ...
[[nodiscard]] std::string_view seriesName(Series series);

// One decade of the series as the standard lists it, ascending from 1.0 and below 10.0.
[[nodiscard]] std::span<const double> seriesValues(Series series);

struct StandardValue {
    double value;            // in the ideal value's own unit
    double deviationPercent; // (value - ideal) / ideal * 100
};

// The series value nearest the ideal one on a logarithmic scale (the smallest ratio), in any
// decade: 9.6 k gives 10 k in E24, 44.98 k gives 47 k. Nothing for zero, a negative, a non-finite
// or an absurd value (outside 1e-15 to 1e15 of its unit).
[[nodiscard]] std::optional<StandardValue> nearestStandardValue(double ideal, Series series);

// The tolerance parts of a series are sold with: E6 20 %, E12 10 %, E24 5 %, E48 2 %, E96 1 %,
// E192 0.5 %.
[[nodiscard]] double tolerancePercent(Series series);

// Whether a value is one of the series' values in some decade (10 k is in E12; 10.5 k is not).
[[nodiscard]] bool isStandardValue(double value, Series series);

// The two ways to buy the parts, the same for every section.
enum class PartsChoice {
    Fine,   // E96 resistors, E24 capacitors
    Coarse, // E24 resistors, E12 capacitors
};
inline constexpr std::array AllPartsChoices{PartsChoice::Fine, PartsChoice::Coarse};

enum class Passive { Resistor, Capacitor };

// The series a resistor or a capacitor is bought from with a choice of parts.
[[nodiscard]] constexpr Series seriesFor(Passive passive, PartsChoice choice) {
    const bool resistor = passive == Passive::Resistor;
    if (choice == PartsChoice::Fine) {
        return resistor ? Series::E96 : Series::E24;
    }
    return resistor ? Series::E24 : Series::E12;
}

// A range of values, ohms or farads, both ends included.
struct PartRange {
    double lowest;
    double highest;

    [[nodiscard]] constexpr bool holds(double value) const {
        return value >= lowest && value <= highest;
    }
};

} // namespace crossover
