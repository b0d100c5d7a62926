// The band's two levels at a point: the sum's level at a low and at a high percentile of its
// builds' powers, each between the two nearest ranks. The ranks are found among the few values
// beyond a threshold a sample of the set gives, not by sorting the set; the answer is the same.
#pragma once

#include "calc/response/band_kernel.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace crossover {

class PercentileLevels {
  public:
    // 10 log10 of the powers at two percentiles (0 to 100) of a set that is not empty and holds
    // no NaN; the values beyond the thresholds are sought with the given instructions, each
    // giving the same answer.
    [[nodiscard]] std::pair<double, double>
    levelsDb(std::span<const float> powers, double lowPercentile, double highPercentile,
             band::Arithmetic arithmetic = band::widestArithmetic());

    // The scratch it keeps between sets.
    [[nodiscard]] std::size_t bytes() const;

  private:
    std::vector<float> sample_;
    std::vector<float> first_;  // the values that may hold the first percentile's ranks
    std::vector<float> second_; // and the second's
};

} // namespace crossover
