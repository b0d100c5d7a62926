/*
 * Lists the named parts of one channel for one choice of parts. It takes each section's typed
 * component and computed parts from chosenParts, the buffer's parts from BufferPartsTable, and the
 * output stages' parts from the ways' op-amp circuits. fixedPart gives a part the choice's series
 * only when its value belongs to it, while bufferPart may move a buffer part to a finer series.
 * The two line builders explain, in the same section names, why a section's parts are missing.
 */
#include "calc/filter/channel_parts.h"

#include <algorithm>

namespace crossover {
namespace {

// The typed component and the computed parts of a section are of opposite kinds, so callers pass
// !highPass() for the typed part and highPass() for the computed ones.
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
    // The series is set only when the value belongs to it, but the tolerance is always the
    // choice's series' tolerance, even for a value typed off the series.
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
    // Searches AllSeries from the chosen series onward, the chosen one included. If the chosen
    // series is not in AllSeries, or no series from it onward holds the value, the part keeps
    // fixedPart's result: no series, at the chosen tolerance.
    const auto finer =
        std::find_if(std::find(AllSeries.begin(), AllSeries.end(), chosen), AllSeries.end(),
                     [&part](Series series) { return isStandardValue(part.value, series); });
    if (finer != AllSeries.end()) {
        bought.series = *finer;
        bought.tolerancePercent = tolerancePercent(*finer);
    }
    return bought;
}

} // namespace

// Nothing when the section has no design. Otherwise sectionParts decides, and it also refuses a
// section with a computed part that has no standard value or a part outside the made range.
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
        const PartKind typedKind = kindOf(!section.highPass());
        // The typed component is listed only when it is positive and within the made range, with a
        // count of TypedPerSection. It can appear even when the section has no computed parts.
        if (const auto typed = design.typedComponent(section.id)) {
            parts.push_back(fixedPart(std::string(section.componentPart), PartRole::Typed,
                                      typedKind, *typed, TypedPerSection, choice));
        }
        if (const auto built = chosenParts(design, section.id, choice)) {
            const PartKind computedKind = kindOf(section.highPass());
            // All four computed parts share one series. Their values were already snapped to it by
            // sectionParts, so the series is always present here.
            const Series series = seriesFor(section.id, /*component=*/false, choice);
            for (std::size_t i = 0; i < OutputsPerSection; ++i) {
                parts.push_back({std::string(section.outputs[i].part), PartRole::Computed,
                                 computedKind, built->outputs[i], 1, series,
                                 tolerancePercent(series)});
            }
        }
    }
    // The buffer's parts come after every section, in the table's order: Rin, Rf, Cf, Rs.
    for (const auto& part : BufferPartsTable) {
        parts.push_back(bufferPart(part, choice));
    }
    return parts;
}

std::vector<ChannelPart> stageChannelParts(const PerOutputWay<WayStages>& stages,
                                           PartsChoice choice) {
    std::vector<ChannelPart> parts;
    for (const WayRow& row : WayTable) {
        for (const OpAmpCircuit& circuit : stages[indexOf(row.way)].circuits()) {
            for (const StagePart& part : circuit.parts) {
                // Each reference is built from the part and the way's letter, so equal parts in
                // different ways get distinct names.
                parts.push_back(fixedPart(stagePartReference(part, row.letter),
                                          PartRole::OutputStage, part.partKind(), part.value, 1,
                                          choice));
            }
        }
    }
    return parts;
}

std::string unlistedSectionLine(SectionId section) {
    std::string line(sectionOf(section).name);
    line += " has no results; its parts are not listed.";
    return line;
}

std::string missingResultsLine(const FilterDesign& design, SectionId section, PartsChoice choice) {
    std::string line(sectionOf(section).name);
    // The range check comes first, so a section with an out-of-range part gets the range message
    // even when it also lacks a typed component.
    if (design.outsidePartRange(section, setOf(choice))) {
        // The range's ends are whole numbers: no decimal separator to choose.
        const auto end = [](double value, UnitPrefix prefix) {
            const ValueText text = valueText(value, prefix, {});
            return text.number + " " + std::string(text.unit);
        };
        return line + " has no usable parts: one lies outside " +
               end(ResistorRange.lowest, Milliohms) + " to " +
               end(ResistorRange.highest, Teraohms) + " or " +
               end(CapacitorRange.lowest, Femtofarads) + " to " +
               end(CapacitorRange.highest, Farads) + ".";
    }
    // typedComponent is set only for a positive, in-range component. In that case only the
    // frequency is asked for again; otherwise both are.
    line += design.typedComponent(section)
                ? " has no results: type its frequency again to list its parts."
                : " has no results: type its component and its frequency to list its parts.";
    return line;
}

} // namespace crossover
