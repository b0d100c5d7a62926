// What the windows say under a summary when it applies: crossover pairs set to different
// frequencies, sections without results, typed components outside the advised range, and parts
// too small or too large to work well in the circuit.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/standard_values.h"

#include <string>
#include <string_view>
#include <vector>

namespace crossover {

// The lines in this order: each pair crossing at different frequencies, each section without
// results, each typed component outside the advised range, then each impractical part of the
// choice in the result rows' order (the buffer's parts exempt). Numbers with the decimal
// separator given; frequencies as read from their boxes.
[[nodiscard]] std::vector<std::string> designChecks(const FilterDesign& design, PartsChoice choice,
                                                    std::string_view decimalSeparator);

} // namespace crossover
