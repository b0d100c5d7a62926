// How many of one unit make another: the conversions the calculations and their texts share.
#pragma once

namespace crossover::units {

// Delays are held in seconds and typed and shown in microseconds.
inline constexpr double MicrosecondsPerSecond = 1e6;

// The "k" of kHz and kΩ.
inline constexpr double Kilo = 1e3;

// A phase wraps after a whole turn.
inline constexpr double DegreesPerTurn = 360.0;

// A ratio of powers in decibels is ten times its logarithm.
inline constexpr double DecibelsPerBel = 10.0;

} // namespace crossover::units
