// The figures of the acoustic sum: the crossover region it is judged in, its mean level there and
// how far it and the tolerance builds stray from that mean.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/tolerance_band.h"

#include <optional>
#include <vector>

namespace crossover {

// The sum strays too far when it leaves its mean by more than this.
inline constexpr double LargestAcousticDeviationDb = 3.0;

// From half the lower of the LowPass and Mid-HighPass frequencies to twice the higher of the
// HighPass and Mid-LowPass frequencies, whatever range the drivers' data cover (they are extended
// past it). Nothing while a section has no parts.
[[nodiscard]] std::optional<FrequencyRange> crossoverRegion(const FilterParts& parts);

struct RegionFigures {
    double meanDb; // the average of the sum's level in dB over the grid's points in the region
    // The largest and smallest deviation of the sum from the mean in the region: the grid's
    // extremes refined between their neighbours.
    LevelExtremes deviations;
};

// For the sum's curve of `parts` (responseCurves); nothing when the sum has no level at any grid
// point in the region.
[[nodiscard]] std::optional<RegionFigures> regionFigures(const FilterParts& parts, const Curve& sum,
                                                         FrequencyRange region);

// The band's whole-build figures (bandExtremes) as deviations from a mean: the band computed over
// the region gives the low percentile of each build's smallest deviation and the high percentile
// of each build's largest.
[[nodiscard]] LevelExtremes bandDeviations(const ToleranceBand& band, double meanDb);

// A way's driver extended past one end of its data where the sum rests on it: within
// ExtensionMattersDb of the sum at a grid point of the region beyond that end.
struct Extension {
    Way way;
    bool below;       // past the lowest frequency of its data, or else past the highest
    double frequency; // where its data start (below) or end, hertz
};

// In the way table's order, the lower end before the higher.
[[nodiscard]] std::vector<Extension>
extensionsThatMatter(const FilterParts& parts, const ResponseCurves& curves, FrequencyRange region);

// Whether the sum strays more than LargestAcousticDeviationDb from its mean.
[[nodiscard]] bool straysTooFar(const RegionFigures& figures);

} // namespace crossover
