// How many of one unit make another: the conversions the calculations and their texts share.
#pragma once

#include <cstddef>

namespace crossover::units {

// Delays are held in seconds and typed and shown in microseconds.
inline constexpr double MicrosecondsPerSecond = 1e6;

// The "k" of kHz and kΩ.
inline constexpr double Kilo = 1e3;

// A phase wraps after a whole turn.
inline constexpr double DegreesPerTurn = 360.0;

// A ratio of powers in decibels is ten times its logarithm.
inline constexpr double DecibelsPerBel = 10.0;

// File sizes are limited and told in decimal megabytes, as file managers show them.
inline constexpr std::size_t BytesPerMegabyte = 1'000'000;

} // namespace crossover::units
