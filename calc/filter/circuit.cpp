/*
 * Turns the typed design into part values. The typed component is converted from nanofarads where
 * it is a capacitor, and the computed parts are either kept ideal or snapped to the nearest
 * standard value of the chosen series. Both are then checked against the made ranges. FilterParts
 * chooses the ways' output stages again from the sections' crossovers every time its outputs are
 * set. buildFilter makes one FilterParts in the chosen set and one in ideal values from the same
 * design.
 */
#include "calc/filter/circuit.h"

#include <algorithm>
#include <cmath>

namespace crossover {
namespace {

// The section holds capacitors in nanofarads; the circuit wants farads.
double inBaseUnit(double value, bool capacitor) {
    // Resistor values pass unchanged; only capacitors are scaled by FaradsPerNanofarad.
    return capacitor ? value * FaradsPerNanofarad : value;
}

// The typed component in ohms or farads, in range or not; nothing unless it is positive.
std::optional<double> positiveComponent(float held, bool capacitor) {
    const double typed = asTyped(held);
    // !(typed > 0.0) also rejects NaN, and isfinite rejects infinity.
    if (!(typed > 0.0) || !std::isfinite(typed)) {
        return std::nullopt;
    }
    return inBaseUnit(typed, capacitor);
}

bool inPartRange(const SectionParts& parts) {
    // In a high-pass section the typed component is a capacitor and the outputs are resistors. So
    // the outputs are checked against the range of the opposite kind.
    const bool capacitorTyped = sectionOf(parts.id).highPass();
    return partRange(capacitorTyped).holds(parts.component) &&
           std::all_of(parts.outputs.begin(), parts.outputs.end(), [capacitorTyped](double part) {
               return partRange(!capacitorTyped).holds(part);
           });
}

// A section's parts in one set whatever their values.
std::optional<SectionParts> anyParts(SectionId id, const SectionDesign& design, PartSet set) {
    const auto& section = sectionOf(id);
    const double typed = asTyped(design.component);
    // The same guard as positiveComponent, extended to the frequency, so the highest-crossover
    // search below only ever sees positive, finite frequencies.
    if (!(typed > 0.0) || !std::isfinite(typed) || !(design.frequency > 0.0) ||
        !std::isfinite(design.frequency)) {
        return std::nullopt;
    }
    SectionParts parts{id, design.frequency, inBaseUnit(typed, section.highPass()), {}};
    const auto choice = choiceOf(set);
    for (std::size_t i = 0; i < OutputsPerSection; ++i) {
        // Each output takes the design's unit or doubled value, as its row in the section table
        // says.
        const double ideal = static_cast<double>(
            section.outputs[i].value == OutputValue::Unit ? design.unit : design.doubled);
        double value = ideal;
        // The Ideal set has no choice and keeps the ideal value. With a choice, a single value
        // without a standard neighbour voids the whole section.
        if (choice) {
            const auto standard =
                nearestStandardValue(ideal, seriesFor(id, /*component=*/false, *choice));
            if (!standard) {
                return std::nullopt;
            }
            value = standard->value;
        }
        // The outputs are capacitors in low-pass sections, hence !highPass() for the conversion.
        parts.outputs[i] = inBaseUnit(value, !section.highPass());
    }
    return parts;
}

} // namespace

std::optional<double> FilterDesign::typedComponent(SectionId id) const {
    const bool capacitor = sectionOf(id).highPass();
    const auto typed = positiveComponent(components[indexOf(id)], capacitor);
    if (!typed || !partRange(capacitor).holds(*typed)) {
        return std::nullopt;
    }
    return typed;
}

// An out-of-range typed component counts even without a design. A section whose parts cannot be
// formed at all (no standard value, nothing buildable) is not reported as outside the range.
bool FilterDesign::outsidePartRange(SectionId id, PartSet set) const {
    const bool capacitor = sectionOf(id).highPass();
    const auto typed = positiveComponent(components[indexOf(id)], capacitor);
    if (typed && !partRange(capacitor).holds(*typed)) {
        return true;
    }
    const auto& sectionDesign = design(id);
    const auto parts = sectionDesign ? anyParts(id, *sectionDesign, set) : std::nullopt;
    return parts && !inPartRange(*parts);
}

std::optional<SectionParts> sectionParts(SectionId id, const SectionDesign& design, PartSet set) {
    auto parts = anyParts(id, design, set);
    // anyParts ignores the range; this filter is the only difference between the two functions.
    if (parts && !inPartRange(*parts)) {
        return std::nullopt;
    }
    return parts;
}

FilterParts::FilterParts(std::array<std::optional<SectionParts>, SectionCount> sectionParts,
                         PartSet set, WayOutputs outputs)
    : sections(sectionParts), partSet(set) {
    // Members are initialised before the body, so setOutputs sees the sections and set it needs
    // for the crossovers.
    setOutputs(std::move(outputs));
}

void FilterParts::setOutputs(WayOutputs outputs) {
    wayOutputs = std::move(outputs);
    PerOutputWay<std::optional<double>> crossovers{};
    for (const WayRow& row : WayTable) {
        crossovers[indexOf(row.way)] = highestCrossover(*this, row.way);
    }
    // Crossovers are taken from the sections already held, so they must be set before this runs.
    // The Ideal set passes no choice to outputStages.
    wayStages = outputStages(wayOutputs.alignment, crossovers, choiceOf(partSet));
}

FilterParts filterParts(const Designs& designs, PartSet set, const WayOutputs& outputs) {
    std::array<std::optional<SectionParts>, SectionCount> sections;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        // A section without a design stays empty in the array.
        if (designs[i]) {
            sections[i] = sectionParts(SectionTable[i].id, *designs[i], set);
        }
    }
    return {sections, set, outputs};
}

std::optional<double> highestCrossover(const FilterParts& parts, Way way) {
    std::optional<double> highest;
    for (const SectionId id : WayTable[indexOf(way)].sections()) {
        if (const auto& section = parts.section(id)) {
            // For example, a way whose sections cut at 300 Hz and 3000 Hz gets 3000 Hz. A section
            // without parts is skipped, and a way with none returns nothing.
            highest = std::max(highest.value_or(0.0), section->frequency);
        }
    }
    return highest;
}

BuiltFilter buildFilter(const FilterDesign& design, PartsChoice choice, const WayOutputs& outputs) {
    // Both sets share the design and outputs, so the chosen and ideal stages differ only through
    // the set.
    return {design, choice, filterParts(design.sections, setOf(choice), outputs),
            filterParts(design.sections, PartSet::Ideal, outputs)};
}

bool WayOutputs::summable() const {
    // Outside the acoustic response drivers are never read, so the ways are always summable.
    if (!acoustic) {
        return true;
    }
    const auto loaded = [](const auto& driver) { return driver != nullptr; };
    return std::all_of(drivers.begin(), drivers.end(), loaded) ||
           std::none_of(drivers.begin(), drivers.end(), loaded);
}

double WayOutputs::offsetSeconds(Way way) const {
    constexpr double PerMilli = 1e-3;
    // Millimetres to metres, then divided by SpeedOfSound: an offset of 10 mm becomes 0.01 /
    // SpeedOfSound seconds.
    return acoustic ? alignmentOf(way).offsetMillimetres * PerMilli / SpeedOfSound : 0.0;
}

bool WayOutputs::plain(Way way) const {
    const WayAlignment& a = alignmentOf(way);
    // All three must hold, and an offset counts only in the acoustic response.
    return !a.inverted && offsetSeconds(way) == 0.0 && driverOf(way) == nullptr;
}

} // namespace crossover
