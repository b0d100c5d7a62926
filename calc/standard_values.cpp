#include "calc/standard_values.h"

#include "calc/value_format.h"

#include <algorithm>
#include <cmath>

namespace crossover {
namespace {

// IEC 60063's decades, written out as the standard lists them: up to E24 many values differ from
// the rounded powers of ten they started as (2.7, 3.0, 3.3, ...), and E192 has 9.20 where the
// formula gives 9.19.
constexpr auto E6Values = std::to_array<double>({1.0, 1.5, 2.2, 3.3, 4.7, 6.8});
constexpr auto E12Values =
    std::to_array<double>({1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2});
constexpr auto E24Values =
    std::to_array<double>({1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                           3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1});
constexpr auto E48Values =
    std::to_array<double>({1.00, 1.05, 1.10, 1.15, 1.21, 1.27, 1.33, 1.40, 1.47, 1.54, 1.62, 1.69,
                           1.78, 1.87, 1.96, 2.05, 2.15, 2.26, 2.37, 2.49, 2.61, 2.74, 2.87, 3.01,
                           3.16, 3.32, 3.48, 3.65, 3.83, 4.02, 4.22, 4.42, 4.64, 4.87, 5.11, 5.36,
                           5.62, 5.90, 6.19, 6.49, 6.81, 7.15, 7.50, 7.87, 8.25, 8.66, 9.09, 9.53});
constexpr auto E96Values = std::to_array<double>(
    {1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37,
     1.40, 1.43, 1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91,
     1.96, 2.00, 2.05, 2.10, 2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67,
     2.74, 2.80, 2.87, 2.94, 3.01, 3.09, 3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74,
     3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53, 4.64, 4.75, 4.87, 4.99, 5.11, 5.23,
     5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65, 6.81, 6.98, 7.15, 7.32,
     7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76});
constexpr auto E192Values = std::to_array<double>(
    {1.00, 1.01, 1.02, 1.04, 1.05, 1.06, 1.07, 1.09, 1.10, 1.11, 1.13, 1.14, 1.15, 1.17, 1.18,
     1.20, 1.21, 1.23, 1.24, 1.26, 1.27, 1.29, 1.30, 1.32, 1.33, 1.35, 1.37, 1.38, 1.40, 1.42,
     1.43, 1.45, 1.47, 1.49, 1.50, 1.52, 1.54, 1.56, 1.58, 1.60, 1.62, 1.64, 1.65, 1.67, 1.69,
     1.72, 1.74, 1.76, 1.78, 1.80, 1.82, 1.84, 1.87, 1.89, 1.91, 1.93, 1.96, 1.98, 2.00, 2.03,
     2.05, 2.08, 2.10, 2.13, 2.15, 2.18, 2.21, 2.23, 2.26, 2.29, 2.32, 2.34, 2.37, 2.40, 2.43,
     2.46, 2.49, 2.52, 2.55, 2.58, 2.61, 2.64, 2.67, 2.71, 2.74, 2.77, 2.80, 2.84, 2.87, 2.91,
     2.94, 2.98, 3.01, 3.05, 3.09, 3.12, 3.16, 3.20, 3.24, 3.28, 3.32, 3.36, 3.40, 3.44, 3.48,
     3.52, 3.57, 3.61, 3.65, 3.70, 3.74, 3.79, 3.83, 3.88, 3.92, 3.97, 4.02, 4.07, 4.12, 4.17,
     4.22, 4.27, 4.32, 4.37, 4.42, 4.48, 4.53, 4.59, 4.64, 4.70, 4.75, 4.81, 4.87, 4.93, 4.99,
     5.05, 5.11, 5.17, 5.23, 5.30, 5.36, 5.42, 5.49, 5.56, 5.62, 5.69, 5.76, 5.83, 5.90, 5.97,
     6.04, 6.12, 6.19, 6.26, 6.34, 6.42, 6.49, 6.57, 6.65, 6.73, 6.81, 6.90, 6.98, 7.06, 7.15,
     7.23, 7.32, 7.41, 7.50, 7.59, 7.68, 7.77, 7.87, 7.96, 8.06, 8.16, 8.25, 8.35, 8.45, 8.56,
     8.66, 8.76, 8.87, 8.98, 9.09, 9.20, 9.31, 9.42, 9.53, 9.65, 9.76, 9.88});

struct SeriesRow {
    Series series;
    std::string_view name;
    std::span<const double> values;
    double tolerancePercent;
};

constexpr std::array SeriesTable{
    SeriesRow{Series::E6, "E6", E6Values, 20.0},   SeriesRow{Series::E12, "E12", E12Values, 10.0},
    SeriesRow{Series::E24, "E24", E24Values, 5.0}, SeriesRow{Series::E48, "E48", E48Values, 2.0},
    SeriesRow{Series::E96, "E96", E96Values, 1.0}, SeriesRow{Series::E192, "E192", E192Values, 0.5},
};

constexpr const SeriesRow& rowOf(Series series) {
    for (const auto& row : SeriesTable) {
        if (row.series == series) {
            return row;
        }
    }
    return SeriesTable.front(); // unreachable: every series has a row
}

constexpr double Decade = 10.0;

// Every series value has at most three significant figures: a whole number of hundredths of its
// decade. Values are rebuilt from that whole number and an exact power of ten, so that 22.6 k
// comes out as 22600 and not 22599.999999999996.
constexpr int HundredthsExponent = 2;

// The decades an ideal value may lie in: 1e-15 up to and including 1e15 of its unit.
constexpr int LowestDecade = -15;
constexpr int HighestDecade = 15;

// 10^0 to 10^22, the powers of ten a double holds exactly: enough for a decade's mantissa (one
// decade beyond either end, where log10 rounds the wrong way) and for its hundredths.
constexpr int LargestExactPowerOfTen = 22;
static_assert(HighestDecade + 1 <= LargestExactPowerOfTen &&
              -(LowestDecade - 1) + HundredthsExponent <= LargestExactPowerOfTen);
constexpr auto PowersOfTen = [] {
    std::array<double, LargestExactPowerOfTen + 1> powers{};
    double power = 1.0;
    for (auto& entry : powers) {
        entry = power;
        power *= Decade;
    }
    return powers;
}();

// value * 10^exponent with a single rounding: multiplying by an exact power of ten, or dividing
// by one for a negative exponent (10^-k itself is not exact).
constexpr double scaleByPowerOfTen(double value, int exponent) {
    const auto magnitude = static_cast<std::size_t>(exponent < 0 ? -exponent : exponent);
    return exponent < 0 ? value / PowersOfTen[magnitude] : value * PowersOfTen[magnitude];
}

constexpr double LowestIdeal = scaleByPowerOfTen(1.0, LowestDecade);
constexpr double HighestIdeal = scaleByPowerOfTen(1.0, HighestDecade);
constexpr double HundredthsPerUnit = scaleByPowerOfTen(1.0, HundredthsExponent);

// A value typed as a series value differs from it by rounding alone.
constexpr double SameValuePercent = 1e-7;

} // namespace

std::string_view seriesName(Series series) {
    return rowOf(series).name;
}

std::span<const double> seriesValues(Series series) {
    return rowOf(series).values;
}

std::optional<StandardValue> nearestStandardValue(double ideal, Series series) {
    if (!(ideal >= LowestIdeal && ideal <= HighestIdeal)) {
        return std::nullopt; // zero, negative, NaN, an infinity, or absurd
    }

    // The decade and the mantissa in [1, 10). log10 may land one decade off right at a decade's
    // edge; the mantissa, computed with a single rounding, has the last word.
    int decade = static_cast<int>(std::floor(std::log10(ideal)));
    double mantissa = scaleByPowerOfTen(ideal, -decade);
    if (mantissa < 1.0) {
        --decade;
        mantissa = scaleByPowerOfTen(ideal, -decade);
    } else if (mantissa >= Decade) {
        ++decade;
        mantissa = scaleByPowerOfTen(ideal, -decade);
    }

    // The neighbours on either side; above the decade's last value comes the next decade's 1.0.
    // The nearer on a logarithmic scale is the one with the smaller ratio: above / m < m / below.
    const auto values = seriesValues(series);
    const auto above = std::upper_bound(values.begin(), values.end(), mantissa);
    const double below = above == values.begin() ? values.front() : *std::prev(above);
    const double next = above == values.end() ? Decade : *above;
    const double nearest = next * below < mantissa * mantissa ? next : below;

    const double hundredths = std::round(nearest * HundredthsPerUnit);
    const double value = scaleByPowerOfTen(hundredths, decade - HundredthsExponent);
    return StandardValue{value, (value - ideal) / ideal * PercentPerUnit};
}

double tolerancePercent(Series series) {
    return rowOf(series).tolerancePercent;
}

bool isStandardValue(double value, Series series) {
    const auto nearest = nearestStandardValue(value, series);
    return nearest && std::abs(nearest->deviationPercent) < SameValuePercent;
}

} // namespace crossover
