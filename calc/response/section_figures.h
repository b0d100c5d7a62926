// One section as built, on its own: where its level crosses -6 dB, each cell's f0 and Q, how
// closely it follows the ideal Linkwitz-Riley section, and the best component for a frequency.
#pragma once

#include "calc/cell_formulas.h"
#include "calc/filter/circuit.h"
#include "calc/section_table.h"
#include "calc/standard_values.h"

#include <array>
#include <optional>

namespace crossover {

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

struct BestComponent {
    double value; // as the box takes it: nanofarads or kilohms
    double withinDb;
};

// Among the values of the series `choice` buys the section's typed component from, from
// AdvisedLowest to AdvisedHighest inclusive, the one whose section, designed for the
// frequency and built with `choice`, comes within the fewest dB of the ideal section. Nothing
// when no candidate gives a section (a frequency the design refuses).
[[nodiscard]] std::optional<BestComponent>
bestComponent(SectionId section, double frequency, PartsChoice choice,
              const BufferParts& buffer = SchematicBuffer);

} // namespace crossover
