// The frequencies the response is worked out at: the audible range the figures judge the filter
// in, and the grid every curve, band and driver is given on.
#pragma once

#include <span>

namespace crossover {

// A range of frequencies in hertz, both ends included.
struct FrequencyRange {
    double lowest;
    double highest;
};

// The range the sum's extremes are sought in, unless told otherwise.
inline constexpr double AudibleLowest = 20.0;
inline constexpr double AudibleHighest = 20e3;
inline constexpr FrequencyRange AudibleRange{AudibleLowest, AudibleHighest};

// The grid every curve and band is given on: 10 Hz to 40 kHz, both included, evenly spaced on a
// logarithmic scale at (the nearest whole number of intervals to) 48 points per decade.
inline constexpr double GridLowestFrequency = 10.0;
inline constexpr double GridHighestFrequency = 40e3;
inline constexpr double GridPointsPerDecade = 48.0;
// The grid's frequencies in hertz, ascending.
[[nodiscard]] std::span<const double> responseGrid();

} // namespace crossover
