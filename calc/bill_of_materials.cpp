/*
 * Builds the bill of materials for a built filter. It gathers one channel's parts (the typed
 * components, the parts computed in the chosen series, the buffer's parts and the output stages'
 * parts) and sorts them by kind and value. Neighbours that agree in kind, series, tolerance and
 * nearly equal value merge into one row, with quantities multiplied by the channel count, and one
 * op-amp row closes the list. The same pass records sections without results and inverted ways.
 * bomCells, shortestNumber and valueText turn each row into table text with a prefix picked from
 * the value's size and the caller's decimal separator.
 */
#include "calc/bill_of_materials.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <system_error>
#include <utility>

namespace crossover {
namespace {

// Twelve digits keep every typed float (nine digits at most) and drop the noise of scaling.
constexpr int SignificantDigits = 12;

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

// valueText keeps the last prefix whose scaled value reaches 1, so it relies on these running from
// the smallest exponent upward.
constexpr std::array ResistorPrefixes{Ohms, Kilohms, Megohms};
constexpr std::array CapacitorPrefixes{Picofarads, Nanofarads, Microfarads};

constexpr double Decade = 10.0;

PartKind kindOf(bool resistor) {
    return resistor ? PartKind::Resistor : PartKind::Capacitor;
}

Series choiceSeries(PartKind kind, PartsChoice choice) {
    return seriesFor(kind == PartKind::Resistor ? Passive::Resistor : Passive::Capacitor, choice);
}

// A part the user or the schematic fixes: the choice's series when its value is one of them.
ChannelPart fixedPart(std::string name, PartRole role, PartKind kind, double value,
                      std::size_t count, PartsChoice choice) {
    const Series series = choiceSeries(kind, choice);
    // The tolerance always comes from the choice's series, even when the value is not in it and
    // series stays empty, which bomCells then shows as typed.
    return {name,
            role,
            kind,
            value,
            count,
            isStandardValue(value, series) ? std::optional{series} : std::nullopt,
            tolerancePercent(series)};
}

// A part of the buffer, which nobody types: bought from the choice's series when that holds its
// value, else from the next finer series that does, at that series' tolerance.
ChannelPart bufferPart(const BufferPart& part, PartsChoice choice) {
    ChannelPart bought =
        fixedPart(std::string(part.name), PartRole::Buffer, part.kind, part.value, 1, choice);
    const Series chosen = choiceSeries(part.kind, choice);
    // Looks through AllSeries from the chosen series onward for the first series that holds the
    // value. If none does, the fixedPart result stands, possibly with no series.
    const auto finer =
        std::find_if(std::find(AllSeries.begin(), AllSeries.end(), chosen), AllSeries.end(),
                     [&part](Series series) { return isStandardValue(part.value, series); });
    if (finer != AllSeries.end()) {
        bought.series = *finer;
        bought.tolerancePercent = tolerancePercent(*finer);
    }
    return bought;
}

// The tolerance is relative to the larger magnitude, so one rule serves picofarads and megohms
// alike; two zeros count as equal.
bool sameValue(double a, double b) {
    return std::abs(a - b) <= SameValueRelative * std::max(std::abs(a), std::abs(b));
}

// Rows merge only when every column but quantity and references would read the same.
bool samePart(const BomRow& row, const ChannelPart& part) {
    return row.kind == part.kind && row.series == part.series &&
           row.tolerancePercent == part.tolerancePercent && sameValue(row.value, part.value);
}

// OpAmp breaks out of the switch so that every path ends in a return.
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
        // The limit is widened by SameValueRelative so that a 10 nF value left a hair above 10e-9
        // by scaling still counts as ceramic.
        return row.value <= LargestCeramic * (1.0 + SameValueRelative) ? CeramicNote : FilmNote;
    case PartKind::OpAmp:
        break;
    }
    return row.outputStages ? StagesOpAmpNote : OpAmpNote;
}

} // namespace

// Nothing when the section has no design yet; otherwise its parts from the choice's series set.
std::optional<SectionParts> chosenParts(const FilterDesign& design, SectionId id,
                                        PartsChoice choice) {
    const auto& sectionDesign = design.design(id);
    if (!sectionDesign) {
        return std::nullopt;
    }
    return sectionParts(id, *sectionDesign, setOf(choice));
}

std::vector<ChannelPart> channelParts(const FilterDesign& design, PartsChoice choice) {
    std::vector<ChannelPart> parts;
    for (const auto& section : SectionTable) {
        // A high-pass section's typed part is a capacitor and its computed parts are resistors; a
        // low-pass section is the other way round.
        const PartKind typedKind = kindOf(!section.highPass());
        if (const auto typed = design.typedComponent(section.id)) {
            parts.push_back(fixedPart(std::string(section.componentPart), PartRole::Typed,
                                      typedKind, *typed, TypedPerSection, choice));
        }
        if (const auto built = chosenParts(design, section.id, choice)) {
            const PartKind computedKind = kindOf(section.highPass());
            const Series series = seriesFor(section.id, /*component=*/false, choice);
            // Each output is its own part with count 1, while the typed component counts
            // TypedPerSection.
            for (std::size_t i = 0; i < OutputsPerSection; ++i) {
                parts.push_back({std::string(section.outputs[i].part), PartRole::Computed,
                                 computedKind, built->outputs[i], 1, series,
                                 tolerancePercent(series)});
            }
        }
    }
    // The buffer's parts are added on every call, even when no section has results.
    for (const auto& part : BufferPartsTable) {
        parts.push_back(bufferPart(part, choice));
    }
    return parts;
}

std::vector<ChannelPart> stageChannelParts(const PerOutputWay<WayStages>& stages,
                                           PartsChoice choice) {
    std::vector<ChannelPart> parts;
    for (const WayRow& row : WayTable) {
        // Ways follow WayTable order; each passive gets a reference built from the way's letter
        // and the same series check as a typed part.
        for (const OpAmpCircuit& circuit : stages[indexOf(row.way)].circuits()) {
            for (const StagePart& part : circuit.parts) {
                parts.push_back(fixedPart(
                    stagePartReference(part, row.letter), PartRole::OutputStage,
                    part.kind == Passive::Resistor ? PartKind::Resistor : PartKind::Capacitor,
                    part.value, 1, choice));
            }
        }
    }
    return parts;
}

BillOfMaterials billOfMaterials(const BuiltFilter& built, int channels) {
    const FilterDesign& design = built.design;
    const PartsChoice choice = built.choice;
    const PerOutputWay<WayAlignment>& alignment = built.chosen.outputs().alignment;
    BillOfMaterials bom;
    for (const auto& section : SectionTable) {
        // The unlisted sections and the inverted ways are filled in before the channel check, so a
        // call with fewer than one channel still reports them.
        if (!chosenParts(design, section.id, choice)) {
            bom.unlisted.push_back(section.id);
        }
    }
    for (const WayRow& row : WayTable) {
        if (alignment[indexOf(row.way)].inverted) {
            bom.swapped.push_back(row.way);
        }
    }
    // No channels: no rows at all, not even the op-amp row.
    if (channels < 1) {
        return bom;
    }
    // Quantities are count times channels in long long.
    const auto perChannel = static_cast<long long>(channels);

    // The parts by kind and value; equal values keep the result rows' order, so each row's
    // references come out in that order, the output stages' after the buffer's.
    auto parts = channelParts(design, choice);
    const auto stageParts = stageChannelParts(built.chosen.stages(), choice);
    parts.insert(parts.end(), stageParts.begin(), stageParts.end());
    // Sorting indices rather than the parts keeps each part's collection position, which the
    // reference order needs later.
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&parts](std::size_t a, std::size_t b) {
        return std::pair{parts[a].kind, parts[a].value} < std::pair{parts[b].kind, parts[b].value};
    });

    // Nearly equal values from different routes (typed, computed) may sort either way round.
    std::vector<std::vector<std::size_t>> members;
    for (const std::size_t index : order) {
        const ChannelPart& part = parts[index];
        const auto quantity = static_cast<long long>(part.count) * perChannel;
        // Only the previous row is compared, so nearly equal parts merge only when the sort left
        // them adjacent. A different series or tolerance between them starts a new row.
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
        // Sorting a row's members restores collection order: typed and computed parts, then the
        // buffer's, then the output stages'.
        std::sort(members[row].begin(), members[row].end());
        for (const std::size_t index : members[row]) {
            bom.rows[row].references.push_back(parts[index].name);
        }
    }

    // The op-amp row counts OpAmpsPerChannel plus the stages' op-amps, times the channels. It has
    // value 0 and no series, and its flag picks the note that mentions output stages.
    const std::size_t stageOpAmps = crossover::stageOpAmps(built.chosen.stages());
    bom.rows.push_back({static_cast<long long>(OpAmpsPerChannel + stageOpAmps) * perChannel,
                        PartKind::OpAmp,
                        0.0,
                        std::nullopt,
                        0.0,
                        {},
                        stageOpAmps > 0});
    return bom;
}

std::string unlistedSectionLine(SectionId section) {
    std::string line(sectionOf(section).name);
    line += " has no results; its parts are not listed.";
    return line;
}

std::string missingResultsLine(const FilterDesign& design, SectionId section, PartsChoice choice) {
    std::string line(sectionOf(section).name);
    // A part outside the whole resistor or capacitor range gets its own message, naming the full
    // ranges from milliohms to teraohms and from femtofarads to farads.
    if (design.outsidePartRange(section, setOf(choice))) {
        // The range's ends are whole numbers: no decimal separator to choose.
        const auto end = [](double value, UnitPrefix prefix) {
            // An empty separator is passed because these ends are whole numbers.
            const ValueText text = valueText(value, prefix, {});
            return text.number + " " + std::string(text.unit);
        };
        return line + " has no usable parts: one lies outside " +
               end(ResistorRange.lowest, Milliohms) + " to " +
               end(ResistorRange.highest, Teraohms) + " or " +
               end(CapacitorRange.lowest, Femtofarads) + " to " +
               end(CapacitorRange.highest, Farads) + ".";
    }
    // The hint depends on whether the component was typed: only the frequency, or both, are asked
    // for.
    line += design.typedComponent(section)
                ? " has no results: type its frequency again to list its parts."
                : " has no results: type its component and its frequency to list its parts.";
    return line;
}

std::array<std::string, BomColumnCount> bomCells(const BomRow& row,
                                                 std::string_view decimalSeparator) {
    std::array<std::string, BomColumnCount> cells;
    // The bindings name the cells in column order. An op-amp row leaves value, unit, tolerance and
    // series empty.
    auto& [quantity, value, unit, part, tolerance, series, references, note] = cells;
    quantity = std::to_string(row.quantity);
    part = kindWord(row.kind);
    note = noteOf(row);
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

// Repeated multiplication by ten, with a division for negative exponents: timesPowerOfTen(4700,
// -3) is 4700 / 1000, which gives 4.7.
double timesPowerOfTen(double value, int exponent) {
    double power = 1.0;
    for (int i = 0; i < std::abs(exponent); ++i) {
        power *= Decade;
    }
    return exponent < 0 ? value / power : value * power;
}

std::string shortestNumber(double value, std::string_view decimalSeparator) {
    if (value == 0.0) {
        // -0.0 compares equal to 0.0, so this stores positive zero.
        value = 0.0; // no "-0"
    }
    // Decimals follow the magnitude so that twelve significant digits stay. 4.7 has magnitude 0
    // and gets 11 decimals; 0.0022 has -3 and gets 14; 1e15 has 15 and gets 0.
    const int magnitude = value == 0.0 || !std::isfinite(value)
                              ? 0
                              : static_cast<int>(std::floor(std::log10(std::abs(value))));
    const int decimals = std::max(0, SignificantDigits - 1 - magnitude);
    // The largest double has 309 integer digits; the smallest subnormal takes 335 decimals here.
    std::array<char, 1024> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    // When to_chars fails, digits stays empty and so does the returned text.
    std::string_view digits(buffer.data(),
                            ec == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0);
    const auto point = digits.find('.');
    if (point != std::string_view::npos) {
        // Trailing zeros go only after a point, then a bare point goes too. 100 prints as
        // 100.000000000, then 100., then 100.
        digits.remove_suffix(digits.size() - (digits.find_last_not_of('0') + 1));
        if (digits.back() == '.') {
            digits.remove_suffix(1);
        }
    }
    // With no point, substr takes everything and point is never below the size, so no separator is
    // added; the same holds once a bare point was removed.
    std::string text(digits.substr(0, point));
    if (point < digits.size()) {
        text += decimalSeparator;
        text += digits.substr(point + 1);
    }
    return text;
}

ValueText valueText(double value, PartKind kind, std::string_view decimalSeparator) {
    const auto prefixes = kind == PartKind::Capacitor ? CapacitorPrefixes : ResistorPrefixes;
    // The front prefix is the fallback for values below one at every prefix, including zero and
    // negatives.
    UnitPrefix chosen = prefixes.front();
    for (const auto& prefix : prefixes) {
        // The SameValueRelative margin lets a value that scaling left just under 1 still take the
        // larger prefix.
        if (timesPowerOfTen(value, -prefix.exponent) * (1.0 + SameValueRelative) >= 1.0) {
            chosen = prefix;
        }
    }
    return valueText(value, chosen, decimalSeparator);
}

ValueText valueText(double value, UnitPrefix prefix, std::string_view decimalSeparator) {
    return {shortestNumber(timesPowerOfTen(value, -prefix.exponent), decimalSeparator),
            prefix.unit};
}

} // namespace crossover
