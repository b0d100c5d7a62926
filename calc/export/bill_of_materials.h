// The parts to buy for the whole filter with one choice of parts: every part one channel takes
// (channel_parts.h), merged into a row per distinct part, and the row's cells as the windows and
// the CSV show them.
#pragma once

#include "calc/filter/channel_parts.h"
#include "calc/filter/circuit.h"
#include "calc/section_table.h"
#include "calc/stages/way_stages.h"
#include "calc/standard_values.h"
#include "calc/value_format.h"
#include "calc/ways.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

// The fewest and most channels a bill of materials is made for, and the count at start.
inline constexpr int FewestChannels = 1;
inline constexpr int MostChannels = 8;
inline constexpr int StartChannels = 2;

struct BomRow {
    long long quantity; // for all channels
    PartKind kind;
    double value;                        // ohms or farads; zero for the op-amps
    std::optional<Series> series;        // nothing: as typed (or an op-amp)
    double tolerancePercent;             // zero for the op-amps
    std::vector<std::string> references; // in the result rows' order, the buffer's, the output
                                         // stages'
    bool outputStages = false;           // the op-amps: some of them are output stages
};

struct BillOfMaterials {
    std::vector<BomRow> rows;        // resistors, then capacitors, by value; the op-amps last
    std::vector<SectionId> unlisted; // the sections without results, in the table's order
    std::vector<Way> swapped; // the inverted ways, whose drivers are connected the other way round
};

// The parts for a number of channels (none below one), with the output stages the ways' trims
// take. The op-amps stay nine per channel whatever is missing (the board is the same), and one
// more for each output stage.
[[nodiscard]] BillOfMaterials billOfMaterials(const BuiltFilter& built, int channels);

inline constexpr std::size_t BomColumnCount = 8;
inline constexpr std::array<std::string_view, BomColumnCount> BomHeaders{
    "Qty", "Value", "Unit", "Part", "Tolerance", "Series", "References", "Note"};

// A row's cells under BomHeaders, numbers with the decimal separator given.
[[nodiscard]] std::array<std::string, BomColumnCount> bomCells(const BomRow& row,
                                                               std::string_view decimalSeparator);

} // namespace crossover
