// Every part one channel of the filter takes with one choice of parts, by the name the schematic,
// the parts list and the netlist give it: each section's typed and computed parts, the buffer's,
// and the output stages'.
#pragma once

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

// The names the schematic gives the input buffer's parts and the High branch's feed.
inline constexpr std::string_view InputResistorName = "Rin";
inline constexpr std::string_view FeedbackResistorName = "Rf";
inline constexpr std::string_view FeedbackCapacitorName = "Cf";
inline constexpr std::string_view SeriesResistorName = "Rs";

// Each cell has two equal typed components and one op-amp; the buffer has one more op-amp. Each
// output stage (a way's level stage, each of its all-pass stages) has one more again.
inline constexpr std::size_t TypedPerCell = 2;
inline constexpr std::size_t TypedPerSection = CellsPerSection * TypedPerCell;
inline constexpr std::size_t OpAmpsPerChannel = SectionCount * CellsPerSection + 1;

enum class PartRole {
    Typed,       // a section's typed component: four places, one name
    Computed,    // Ra1 ... Cd2, at the nearest standard value
    Buffer,      // Rin, Rf, Cf, Rs: fixed by the schematic
    OutputStage, // RgH, RfH, RtH1, CtH1, RpH1, RqH1 ...: a way's output stage, for its trims
};

// A part the schematic fixes, by the name it prints beside it.
struct BufferPart {
    std::string_view name;
    PartKind kind;
    double value; // ohms or farads
};
inline constexpr auto BufferPartsTable = std::to_array<BufferPart>({
    {InputResistorName, PartKind::Resistor, SchematicBuffer.rin},
    {FeedbackResistorName, PartKind::Resistor, SchematicBuffer.rf},
    {FeedbackCapacitorName, PartKind::Capacitor, SchematicBuffer.cf},
    {SeriesResistorName, PartKind::Resistor, SchematicBuffer.rs},
});

// One named part of one channel, in ohms or farads.
struct ChannelPart {
    std::string name; // "C1", "Ra1", "Rin", "RtH1"
    PartRole role;
    PartKind kind;
    double value;
    std::size_t count;            // places in one channel: four for a typed component
    std::optional<Series> series; // nothing: as typed, not a value of the choice's series
    double tolerancePercent;      // the choice's series for the part's kind
};

// Whether a section has results the parts can be bought for: it has a design and every computed
// part has a standard value.
[[nodiscard]] std::optional<SectionParts> chosenParts(const FilterDesign& design, SectionId id,
                                                      PartsChoice choice);

// Every resistor and capacitor of one channel in the order of the main window's result rows (each
// section's typed component when positive, then a, b, c, d while it has results), then the
// buffer's Rin, Rf, Cf and Rs.
[[nodiscard]] std::vector<ChannelPart> channelParts(const FilterDesign& design, PartsChoice choice);

// The output stages' parts of one channel, way by way in the table's order and each way's in the
// order the signal meets them, each stage's parts in the order its circuit lists them.
[[nodiscard]] std::vector<ChannelPart> stageChannelParts(const PerOutputWay<WayStages>& stages,
                                                         PartsChoice choice);

// "HighPass has no results; its parts are not listed."
[[nodiscard]] std::string unlistedSectionLine(SectionId section);

// Why a section has no parts to list with a choice of parts and what brings them back:
// "HighPass has no results: type its frequency again to list its parts." (its component and
// frequency while it has no component), or, when a part lies outside the range parts are made
// in, "HighPass has no usable parts: one lies outside 1 mΩ to 1 TΩ or 1 fF to 1 F."
[[nodiscard]] std::string missingResultsLine(const FilterDesign& design, SectionId section,
                                             PartsChoice choice);

} // namespace crossover
