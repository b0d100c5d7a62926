// The tolerance band of the sum: its level over many builds of the filter whose parts are drawn
// within their tolerances, at two percentiles, frequency by frequency.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/frequencies.h"
#include "calc/response/band_kernel.h"
#include "calc/standard_values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace crossover {

// Builds drawn, and the seed of the generator drawing them: the same design gives the same band.
inline constexpr std::size_t ToleranceBuilds = 10000;
inline constexpr std::uint64_t ToleranceSeed = 0x9e37'79b9'7f4a'7c15ULL;
// The band is computed at every BandStride-th point of the grid (16 per decade), and drawn
// straight between them.
inline constexpr std::size_t BandStride = 3;
// The percentiles the band spans.
inline constexpr double BandLowPercentile = 1.0;
inline constexpr double BandHighPercentile = 99.0;

struct ToleranceBand {
    std::vector<double> lowDb;  // the sum's level at the low percentile, per grid point
    std::vector<double> highDb; // and at the high one
    // Each build's lowest and highest power gain (|H|^2, through the buffer) in the range asked
    // for, at the points the band is computed at: a value per build, kept as powers so that only
    // the few a figure needs are taken to decibels.
    std::vector<double> buildLowestPower;
    std::vector<double> buildHighestPower;
};

// How the band is worked out: the builds drawn, and the instruction set its arithmetic runs on
// (the widest the processor has unless told; every one gives the same band to the last bit).
struct BandOptions {
    std::size_t builds = ToleranceBuilds;
    std::optional<band::Arithmetic> arithmetic;
};

// The sum's level over the options' builds of the filter: in each, every part of every cell and
// of every output stage is the part of `parts` times (1 + t u), u uniform in [-1, 1) and t the
// tolerance of the series the part is bought from with the parts' choice; the buffer and Rs are
// exact. Each u depends only on the part's place in the filter and the build, so the same design
// gives the same band, and a change to one way leaves the other ways' builds as they were. Nothing
// for exact parts (no choice, no tolerance), without a sum or without builds.
[[nodiscard]] std::optional<ToleranceBand> toleranceBand(const FilterParts& parts,
                                                         FrequencyRange range = AudibleRange,
                                                         const BandOptions& options = {});

// The memory this thread keeps for the band between calls: its builds and its scratch.
[[nodiscard]] std::size_t bandWorkspaceBytes();

} // namespace crossover
