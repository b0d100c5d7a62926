// How far the summed level strays between 20 Hz and 20 kHz: its largest and smallest level, for
// the whole filter, for one crossover pair, and for the tolerance band.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/response/tolerance_band.h"
#include "calc/section_table.h"

#include <optional>

namespace crossover {

struct LevelExtremes {
    double largestDb;
    double largestFrequency;
    double smallestDb;
    double smallestFrequency;
};

// The sum's largest and smallest level, refined between the scan's points. Nothing without a sum.
[[nodiscard]] std::optional<LevelExtremes> sumExtremes(const FilterParts& parts);

// The same for one crossover pair's sum alone (HighPass with MidLowPass, or MidHighPass with
// LowPass; either section names its pair), through the buffer and, for HighPass, Rs; the other
// sections are ignored. Nothing unless both sections of the pair have parts.
[[nodiscard]] std::optional<LevelExtremes> pairExtremes(const FilterParts& parts,
                                                        SectionId section);

// The levels that the builds' whole sums from 20 Hz to 20 kHz keep within, but for the share
// outside the percentiles: the low percentile of each build's lowest level and the high
// percentile of each build's highest. A build that dips at one frequency and peaks at another
// counts once. The frequencies are NaN: each build has its own.
[[nodiscard]] LevelExtremes bandExtremes(const ToleranceBand& band);

} // namespace crossover
