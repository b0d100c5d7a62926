// Two E24 parts that together come closer to an ideal value than one standard part: resistors in
// series and capacitors in parallel both add up.
#pragma once

#include <optional>

namespace crossover {

struct TwoPartValue {
    double larger;  // in the ideal value's own unit
    double smaller; // at least a tenth of the larger
    double total;
    double deviationPercent; // (total - ideal) / ideal * 100
};

// Among all pairs of E24 values in any decades, the smaller at least a tenth of the larger, the
// pair whose sum is closest to the ideal; among equally close pairs the one with the larger first
// part, then the larger second part (equally close: to within the rounding of the ideal itself).
// Nothing for zero, a negative, a non-finite or an absurd value (outside 1e-15 to 1e15 of its
// unit). 3751.3179 gives 3000 + 750.
[[nodiscard]] std::optional<TwoPartValue> twoPartValue(double ideal);

} // namespace crossover
