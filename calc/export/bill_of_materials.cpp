/*
 * Turns a built filter into the parts to buy: billOfMaterials gathers one channel's parts, the
 * result rows' then the output stages', sorts them by kind and value, merges neighbours that
 * samePart finds equal into rows whose quantities are multiplied by the channel count, and appends
 * one op-amp row. It also lists the sections without parts and the inverted ways. bomCells renders
 * a row as the eight cells under BomHeaders, for the windows and the CSV.
 */
#include "calc/export/bill_of_materials.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <system_error>
#include <utility>

namespace crossover {
namespace {

// Capacitors up to 10 nF are bought as C0G ceramics, larger ones as film.
constexpr double LargestCeramic = 10e-9;

constexpr std::string_view ResistorNote = "metal film";
constexpr std::string_view CeramicNote = "C0G";
constexpr std::string_view FilmNote = "film";
constexpr std::string_view OpAmpNote = "one per cell and one for the buffer";
constexpr std::string_view StagesOpAmpNote =
    "one per cell, one for the buffer, one per output stage";
constexpr std::string_view AsTypedSeries = "as typed";
constexpr std::string_view PercentSuffix = " %";
constexpr std::string_view ReferenceSeparator = ", ";

// The test is relative, so values reached by different routes that differ only by rounding merge;
// two zeros are equal, since 0 <= 0.
bool sameValue(double a, double b) {
    return std::abs(a - b) <= SameValueRelative * std::max(std::abs(a), std::abs(b));
}

// Kind, series and tolerance must match exactly; only the value gets the slack, so a 1 % and a 5 %
// part of one value stay in separate rows.
bool samePart(const BomRow& row, const ChannelPart& part) {
    return row.kind == part.kind && row.series == part.series &&
           row.tolerancePercent == part.tolerancePercent && sameValue(row.value, part.value);
}

std::string_view kindWord(PartKind kind) {
    switch (kind) {
    case PartKind::Resistor:
        return "resistor";
    case PartKind::Capacitor:
        return "capacitor";
    case PartKind::OpAmp:
        break;
    }
    return "op-amp";
}

std::string_view noteOf(const BomRow& row) {
    switch (row.kind) {
    case PartKind::Resistor:
        return ResistorNote;
    case PartKind::Capacitor:
        // The slack keeps a capacitor computed within SameValueRelative above 10 nF a ceramic.
        return row.value <= LargestCeramic * (1.0 + SameValueRelative) ? CeramicNote : FilmNote;
    case PartKind::OpAmp:
        break;
    }
    return row.outputStages ? StagesOpAmpNote : OpAmpNote;
}

} // namespace

BillOfMaterials billOfMaterials(const BuiltFilter& built, int channels) {
    const FilterDesign& design = built.design;
    const PartsChoice choice = built.choice;
    const PerOutputWay<WayAlignment>& alignment = built.chosen.outputs().alignment;
    BillOfMaterials bom;
    // These lists are filled before the channel check, so a count below one still reports missing
    // sections and inverted ways.
    for (const auto& section : SectionTable) {
        if (!chosenParts(design, section.id, choice)) {
            bom.unlisted.push_back(section.id);
        }
    }
    for (const WayRow& row : WayTable) {
        if (alignment[indexOf(row.way)].inverted) {
            bom.swapped.push_back(row.way);
        }
    }
    if (channels < 1) {
        return bom;
    }
    const auto perChannel = static_cast<long long>(channels);

    // The parts by kind and value; equal values keep the result rows' order, so each row's
    // references come out in that order, the output stages' after the buffer's.
    auto parts = channelParts(design, choice);
    const auto stageParts = stageChannelParts(built.chosen.stages(), choice);
    parts.insert(parts.end(), stageParts.begin(), stageParts.end());
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable, so parts of equal kind and value keep their order in parts.
    std::stable_sort(order.begin(), order.end(), [&parts](std::size_t a, std::size_t b) {
        return std::pair{parts[a].kind, parts[a].value} < std::pair{parts[b].kind, parts[b].value};
    });

    // Nearly equal values from different routes (typed, computed) may sort either way round.
    std::vector<std::vector<std::size_t>> members;
    for (const std::size_t index : order) {
        const ChannelPart& part = parts[index];
        // A part counted 2 per channel with 2 channels gives 4; the product is taken in long long.
        const auto quantity = static_cast<long long>(part.count) * perChannel;
        // Only the last row is compared, so a part merges only with its neighbour in the sorted
        // order.
        if (!bom.rows.empty() && samePart(bom.rows.back(), part)) {
            bom.rows.back().quantity += quantity;
            members.back().push_back(index);
            continue;
        }
        bom.rows.push_back(
            {quantity, part.kind, part.value, part.series, part.tolerancePercent, {}});
        members.push_back({index});
    }
    for (std::size_t row = 0; row < bom.rows.size(); ++row) {
        // Sorting the indices restores the order the parts had before the value sort, so
        // references follow the result rows, then the stages.
        std::sort(members[row].begin(), members[row].end());
        for (const std::size_t index : members[row]) {
            bom.rows[row].references.push_back(parts[index].name);
        }
    }

    const std::size_t stageOpAmps = crossover::stageOpAmps(built.chosen.stages());
    // This row is pushed after the references loop so that members and rows stay index for index.
    // It comes last, has no references and is always added.
    bom.rows.push_back({static_cast<long long>(OpAmpsPerChannel + stageOpAmps) * perChannel,
                        PartKind::OpAmp,
                        0.0,
                        std::nullopt,
                        0.0,
                        {},
                        stageOpAmps > 0});
    return bom;
}

std::array<std::string, BomColumnCount> bomCells(const BomRow& row,
                                                 std::string_view decimalSeparator) {
    std::array<std::string, BomColumnCount> cells;
    // The bindings follow BomHeaders column for column.
    auto& [quantity, value, unit, part, tolerance, series, references, note] = cells;
    quantity = std::to_string(row.quantity);
    part = kindWord(row.kind);
    note = noteOf(row);
    // Op-amp rows leave value, unit, tolerance and series empty.
    if (row.kind != PartKind::OpAmp) {
        auto text = valueText(row.value, row.kind, decimalSeparator);
        value = std::move(text.number);
        unit = text.unit;
        tolerance = shortestNumber(row.tolerancePercent, decimalSeparator);
        tolerance += PercentSuffix;
        series = row.series ? seriesName(*row.series) : AsTypedSeries;
    }
    for (const auto& name : row.references) {
        if (!references.empty()) {
            references += ReferenceSeparator;
        }
        references += name;
    }
    return cells;
}

} // namespace crossover
