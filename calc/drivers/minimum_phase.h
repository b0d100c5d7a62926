// The minimum phase of a measured level: the phase the Bode gain-phase relation gives for it, the
// Hilbert transform of the level in nepers against ln f.
#pragma once

#include <span>
#include <vector>

namespace crossover {

// The minimum phase in degrees at each frequency of `at` of a level given in dB at `frequencies`
// (ascending, at least two): linear in ln f between its points, and beyond them on straight lines
// whose slopes are those between the outermost frequency and the frequency an octave inside it,
// continued to zero and to infinity. Exact for that level: with the level piecewise linear in ln f
// the relation's integral has a closed form on every piece.
[[nodiscard]] std::vector<double> minimumPhaseDegrees(std::span<const double> frequencies,
                                                      std::span<const double> levelDb,
                                                      std::span<const double> at);

} // namespace crossover
