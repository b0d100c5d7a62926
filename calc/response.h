// The whole filter's response as the schematic connects it: the input buffer, the High branch fed
// through Rs, the Mid branch's four cells and the Low branch's two, each cell solved from its own
// parts by nodal analysis. From it: the curves the plots draw, the band a tolerance build of the
// parts stays in, how far the summed level strays, and each section's figures as built.
#pragma once

#include "calc/as_built.h"
#include "calc/circuit.h"
#include "calc/section_table.h"

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace crossover {

// ---- One cell ----

// One unity-gain Sallen-Key cell as drawn: input -> first -> node A -> second -> node B, the plus
// input; atOutput from A to the output, toGround from B to ground; the output follows B. In a
// high-pass cell first and second are capacitors and atOutput, toGround resistors (Ra, Rb); in a
// low-pass cell the other way round (Ca, Cb). feed is a resistance in series with first (Rs for
// the first High cell, zero elsewhere). Ohms and farads.
struct CellParts {
    FilterKind kind;
    double first;
    double second;
    double atOutput;
    double toGround;
    double feed = 0.0;
};

// The cell's output over its input at a frequency in hertz.
[[nodiscard]] std::complex<double> cellTransfer(const CellParts& cell, double frequency);

// ---- The whole filter at one frequency ----

enum class Way { High, Mid, Low, Sum };
inline constexpr std::array AllWays{Way::High, Way::Mid, Way::Low, Way::Sum};
inline constexpr std::size_t WayCount = AllWays.size();

[[nodiscard]] constexpr std::size_t indexOf(Way way) {
    return static_cast<std::size_t>(way);
}

// Each output over the filter's input (the buffer inverts, so every way is inverted); a way is
// absent while a section it needs has no parts: High needs HighPass, Mid needs MidLowPass and
// MidHighPass, Low needs LowPass, and the sum all three ways.
struct FilterResponse {
    std::array<std::optional<std::complex<double>>, WayCount> ways;

    [[nodiscard]] const std::optional<std::complex<double>>& way(Way w) const {
        return ways[indexOf(w)];
    }
};

[[nodiscard]] FilterResponse filterResponse(const FilterParts& parts, double frequency);

// ---- Curves on the plots' grid ----

// The grid every curve and band is given on: 10 Hz to 40 kHz, both included, evenly spaced on a
// logarithmic scale at (the nearest whole number of intervals to) 48 points per decade.
inline constexpr double GridLowestFrequency = 10.0;
inline constexpr double GridHighestFrequency = 40e3;
inline constexpr double GridPointsPerDecade = 48.0;
// The grid's frequencies in hertz, ascending.
[[nodiscard]] std::span<const double> responseGrid();

struct Curve {
    std::vector<double> levelDb;      // per grid point
    std::vector<double> phaseDegrees; // unwrapped along the grid
};

struct ResponseCurves {
    std::array<std::optional<Curve>, WayCount> ways;
    std::vector<double> sumGroupDelay; // seconds per grid point; empty without a sum

    [[nodiscard]] const std::optional<Curve>& way(Way w) const { return ways[indexOf(w)]; }
};

[[nodiscard]] ResponseCurves responseCurves(const FilterParts& parts);

// ---- The tolerance band of the sum ----

// Builds drawn, and the seed of the generator drawing them: the same design gives the same band.
inline constexpr std::size_t ToleranceBuilds = 1000;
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
    // Each build's lowest and highest level from 20 Hz to 20 kHz (at the points the band is
    // computed at), a value per build.
    std::vector<double> buildLowestDb;
    std::vector<double> buildHighestDb;
};

// The sum's level over ToleranceBuilds builds of the filter: in each, every part of every cell is
// the part of `parts` times (1 + t u), u uniform in [-1, 1] and t the tolerance of the series the
// part is bought from with `choice`; the buffer and Rs are exact. `parts` is the filter built with
// `choice` (filterParts(designs, setOf(choice))). Nothing without a sum.
[[nodiscard]] std::optional<ToleranceBand> toleranceBand(const FilterParts& parts,
                                                         PartsChoice choice);

// ---- Extremes between 20 Hz and 20 kHz ----

inline constexpr double AudibleLowest = 20.0;
inline constexpr double AudibleHighest = 20e3;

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

// ---- One section as built ----

struct SectionFigures {
    // Where the section's own level crosses -6.02 dB (half the input), fed from an ideal source
    // (HighPass through Rs; the buffer's gain left out).
    double halfGainFrequency;
    std::array<CellResponse, CellsPerSection> cells; // each cell's f0 and Q from its own parts
    // The largest |level as built - level of the ideal Linkwitz-Riley section at the typed
    // frequency| from a tenth to ten times the typed frequency, connected as above.
    double withinDb;
};

// Nothing when the -6.02 dB point cannot be bracketed.
[[nodiscard]] std::optional<SectionFigures>
sectionFigures(const SectionParts& parts, const BufferParts& buffer = SchematicBuffer);

// The range the best component is chosen from, in the box's unit (nanofarads or kilohms).
inline constexpr double BestComponentLowest = 4.7;
inline constexpr double BestComponentHighest = 10.0;

struct BestComponent {
    double value; // as the box takes it: nanofarads or kilohms
    double withinDb;
};

// Among the values of the series `choice` buys the section's typed component from, from
// BestComponentLowest to BestComponentHighest inclusive, the one whose section, designed for the
// frequency and built with `choice`, comes within the fewest dB of the ideal section. Nothing
// when no candidate gives a section (a frequency the design refuses).
[[nodiscard]] std::optional<BestComponent>
bestComponent(SectionId section, double frequency, PartsChoice choice,
              const BufferParts& buffer = SchematicBuffer);

} // namespace crossover
