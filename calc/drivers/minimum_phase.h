// The minimum phase of a measured level: the phase the Bode gain-phase relation gives for it, the
// Hilbert transform of the level in nepers against ln f.
#pragma once

#include <span>
#include <vector>

namespace crossover {

// How much a value changes over the outermost octave of its points at each end: from the lowest
// frequency to twice it, and from half the highest frequency to the highest. The value is given at
// ascending ln f (at least two points) and read linearly in ln f between them. A driver's data are
// continued past their ends along these slopes: the level in ln f, as the minimum phase below
// takes it, and a measured phase in frequency.
struct OctaveChanges {
    double low;
    double high;
};
[[nodiscard]] OctaveChanges outermostOctaveChanges(std::span<const double> lnF,
                                                   std::span<const double> values);

// The minimum phase in degrees at each frequency of `at` of a level given in dB at `frequencies`
// (ascending, at least two): linear in ln f between its points, and beyond them on straight lines
// whose slopes are those of the outermost octaves (outermostOctaveChanges), continued to zero and
// to infinity. Exact for that level: with the level piecewise linear in ln f
// the relation's integral has a closed form on every piece.
[[nodiscard]] std::vector<double> minimumPhaseDegrees(std::span<const double> frequencies,
                                                      std::span<const double> levelDb,
                                                      std::span<const double> at);

} // namespace crossover
