// The parts to buy for the whole filter with one choice of parts: every part one channel takes,
// merged into a row per distinct part, and the row's cells as the windows and the CSV show them.
#pragma once

#include "calc/circuit.h"
#include "calc/section_table.h"
#include "calc/stages/way_stages.h"
#include "calc/standard_values.h"
#include "calc/ways.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

enum class PartKind { Resistor, Capacitor, OpAmp };

// Values that differ by rounding alone (a typed value scaled to farads, a standard value rebuilt
// from its digits) are the same value.
inline constexpr double SameValueRelative = 1e-9;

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
// The fewest and most channels a bill of materials is made for, and the count at start.
inline constexpr int FewestChannels = 1;
inline constexpr int MostChannels = 8;
inline constexpr int StartChannels = 2;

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

// "HighPass has no results; its parts are not listed."
[[nodiscard]] std::string unlistedSectionLine(SectionId section);

// Why a section has no parts to list with a choice of parts and what brings them back:
// "HighPass has no results: type its frequency again to list its parts." (its component and
// frequency while it has no component), or, when a part lies outside the range parts are made
// in, "HighPass has no usable parts: one lies outside 1 mΩ to 1 TΩ or 1 fF to 1 F."
[[nodiscard]] std::string missingResultsLine(const FilterDesign& design, SectionId section,
                                             PartsChoice choice);

inline constexpr std::size_t BomColumnCount = 8;
inline constexpr std::array<std::string_view, BomColumnCount> BomHeaders{
    "Qty", "Value", "Unit", "Part", "Tolerance", "Series", "References", "Note"};

// A row's cells under BomHeaders, numbers with the decimal separator given.
[[nodiscard]] std::array<std::string, BomColumnCount> bomCells(const BomRow& row,
                                                               std::string_view decimalSeparator);

// value * 10^exponent with a single rounding: 10^k is exact up to 10^22, 10^-k is not, so a
// negative exponent divides.
[[nodiscard]] double timesPowerOfTen(double value, int exponent);

// A value's number to twelve significant digits in plain notation, without trailing zeros: 7.5
// farads' worth of float noise away from 7.5 still reads "7.5".
[[nodiscard]] std::string shortestNumber(double value, std::string_view decimalSeparator);

struct UnitPrefix {
    int exponent; // the unit in ohms or farads is 10^exponent
    std::string_view unit;
};
inline constexpr UnitPrefix Milliohms{-3, "mΩ"};
inline constexpr UnitPrefix Ohms{0, "Ω"};
inline constexpr UnitPrefix Kilohms{3, "kΩ"};
inline constexpr UnitPrefix Megohms{6, "MΩ"};
inline constexpr UnitPrefix Teraohms{12, "TΩ"};
inline constexpr UnitPrefix Femtofarads{-15, "fF"};
inline constexpr UnitPrefix Picofarads{-12, "pF"};
inline constexpr UnitPrefix Nanofarads{-9, "nF"};
inline constexpr UnitPrefix Microfarads{-6, "µF"};
inline constexpr UnitPrefix Farads{0, "F"};

struct ValueText {
    std::string number;
    std::string_view unit;
};

// A value in ohms or farads with the prefix that keeps the number from 1 to below 1000: "3.74"
// "kΩ", "1.2" "nF". Below the smallest prefix and above the largest the number leaves that range.
[[nodiscard]] ValueText valueText(double value, PartKind kind, std::string_view decimalSeparator);
// The same in the unit given: 4.7 MΩ in kilohms is "4700" "kΩ".
[[nodiscard]] ValueText valueText(double value, UnitPrefix prefix,
                                  std::string_view decimalSeparator);

} // namespace crossover
