// Ranges of frequencies: the audible one the figures judge the filter in.
#pragma once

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

} // namespace crossover
