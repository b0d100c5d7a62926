/*
 * Builds the lines designChecks returns from four passes over the design, each appending to one
 * shared vector in a fixed order: crossover pairs set to different frequencies, sections without
 * chosen parts, typed components outside the advised range, and chosen parts beyond fixed limits.
 * Every range and limit test goes through beyond, which widens the limit by SameValueRelative so
 * that a value landing on a limit is not reported. Values are printed through valueText with the
 * caller's decimal separator, and frequencies through typedFrequencyText so they read as they were
 * typed.
 */
#include "calc/response/design_checks.h"

#include "calc/filter/channel_parts.h"
#include "calc/response/section_figures.h"
#include "calc/value_format.h"

#include <array>

namespace crossover {
namespace {

// The typed components are advised in the range the best component is chosen from, in the unit
// the user types them in: nanofarads or kilohms.
struct AdvisedRange {
    double lowest; // ohms or farads
    double highest;
    UnitPrefix typedUnit;
};

// Both ends are scaled by the typed unit's power of ten, so the range is held in ohms or farads
// for comparison while typedUnit is kept for printing.
AdvisedRange advisedRange(UnitPrefix typedUnit) {
    return {timesPowerOfTen(AdvisedLowest, typedUnit.exponent),
            timesPowerOfTen(AdvisedHighest, typedUnit.exponent), typedUnit};
}

// Parts the circuit does not work well with; a value on a limit is not beyond it.
enum class Side { Below, Above };
struct PartLimit {
    PartKind kind;
    Side side;
    double limit; // ohms or farads
    std::string_view reason;
};
// Each non-buffer part is tested against every entry of its kind, and it gets one line for each
// limit it lies beyond.
constexpr auto PartLimits = std::to_array<PartLimit>({
    {PartKind::Capacitor, Side::Below, 100e-12, "an op-amp's input capacitance is a few pF"},
    {PartKind::Resistor, Side::Above, 1e6, "noise and bias current grow with it"},
    {PartKind::Resistor, Side::Below, 1e3, "it loads the op-amp's output"},
});

// The limit is widened by SameValueRelative in the direction of the test: with a 1e3 ohm lower
// limit, a resistor counts as below only under 1e3 * (1 - SameValueRelative).
bool beyond(double value, Side side, double limit) {
    return side == Side::Below ? value < limit * (1.0 - SameValueRelative)
                               : value > limit * (1.0 + SameValueRelative);
}

std::string withUnit(const ValueText& value) {
    return value.number + " " + std::string(value.unit);
}

void addCrossings(std::vector<std::string>& lines, const FilterDesign& design, PartsChoice choice,
                  std::string_view decimalSeparator) {
    for (const auto& section : SectionTable) {
        const auto& partner = sectionOf(section.partner);
        // Each pair is reported once, from the section whose partner has the higher index. It is
        // compared only when both sections have parts for this choice.
        if (indexOf(partner.id) < indexOf(section.id) || !chosenParts(design, section.id, choice) ||
            !chosenParts(design, partner.id, choice)) {
            continue;
        }
        const double frequency = design.design(section.id)->frequency;
        const double partnerFrequency = design.design(partner.id)->frequency;
        // The comparison is exact, so any difference at all between the two frequencies produces a
        // line.
        if (frequency != partnerFrequency) {
            lines.push_back(std::string(section.name) + " and " + std::string(partner.name) +
                            " cross at different frequencies (" +
                            typedFrequencyText(frequency, decimalSeparator) + " and " +
                            typedFrequencyText(partnerFrequency, decimalSeparator) + ").");
        }
    }
}

void addMissing(std::vector<std::string>& lines, const FilterDesign& design, PartsChoice choice) {
    for (const auto& section : SectionTable) {
        if (!chosenParts(design, section.id, choice)) {
            lines.push_back(missingResultsLine(design, section.id, choice));
        }
    }
}

void addOutsideAdvised(std::vector<std::string>& lines, const FilterDesign& design,
                       std::string_view decimalSeparator) {
    for (const auto& section : SectionTable) {
        const auto typed = design.typedComponent(section.id);
        if (!typed) {
            continue;
        }
        // High-pass sections are typed as capacitors in nanofarads, the others as resistors in
        // kilohms.
        const AdvisedRange range = advisedRange(section.highPass() ? Nanofarads : Kilohms);
        if (!beyond(*typed, Side::Below, range.lowest) &&
            !beyond(*typed, Side::Above, range.highest)) {
            continue;
        }
        // The lower end is printed without its unit and the upper end with it, so the line reads
        // "lowest to highest unit".
        lines.push_back(std::string(section.componentPart) + " = " +
                        withUnit(valueText(*typed, range.typedUnit, decimalSeparator)) +
                        " is outside the advised " +
                        valueText(range.lowest, range.typedUnit, decimalSeparator).number + " to " +
                        withUnit(valueText(range.highest, range.typedUnit, decimalSeparator)) +
                        ".");
    }
}

void addImpractical(std::vector<std::string>& lines, const FilterDesign& design, PartsChoice choice,
                    std::string_view decimalSeparator) {
    for (const auto& part : channelParts(design, choice)) {
        // The buffer's parts are left out of the limit checks.
        if (part.role == PartRole::Buffer) {
            continue;
        }
        for (const auto& limit : PartLimits) {
            if (part.kind != limit.kind || !beyond(part.value, limit.side, limit.limit)) {
                continue;
            }
            lines.push_back(std::string(part.name) + " = " +
                            withUnit(valueText(part.value, part.kind, decimalSeparator)) + " is " +
                            (limit.side == Side::Below ? "below " : "above ") +
                            withUnit(valueText(limit.limit, limit.kind, decimalSeparator)) + ": " +
                            std::string(limit.reason) + ".");
        }
    }
}

} // namespace

// The order of these calls is the order of the lines the windows show.
std::vector<std::string> designChecks(const FilterDesign& design, PartsChoice choice,
                                      std::string_view decimalSeparator) {
    std::vector<std::string> lines;
    addCrossings(lines, design, choice, decimalSeparator);
    addMissing(lines, design, choice);
    addOutsideAdvised(lines, design, decimalSeparator);
    addImpractical(lines, design, choice, decimalSeparator);
    return lines;
}

} // namespace crossover
