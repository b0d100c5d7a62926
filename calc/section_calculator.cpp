#include "calc/section_calculator.h"

#include <cmath>
#include <optional>

namespace crossover {
namespace {

// The design equation's constant, as written: not a full-precision pi.
constexpr double Pi = 3.14159265;
constexpr double KilohmsToOhms = 1000.0;

// The chosen component as the section holds it: nanofarads for a capacitor, ohms for a resistor.
double componentValue(const FilterSection& section, double reading) {
    return section.kind == ComponentKind::ResistorChosen ? reading * KilohmsToOhms : reading;
}

bool passesValidityTest(const FilterSection& section, double component, double frequency) {
    if (section.test == ValidityTest::PositiveFrequencyWholeComponent) {
        return frequency > 0.0 && wholePart(component) != 0;
    }
    return component > 0.0 && wholePart(frequency) != 0;
}

std::optional<SectionDesign> design(const FilterSection& section, std::string_view componentText,
                                    std::string_view frequencyText) {
    const double component = readNumber(componentText);
    const double frequency = readNumber(frequencyText);
    if (!std::isfinite(component) || !std::isfinite(frequency) ||
        !passesValidityTest(section, component, frequency)) {
        return std::nullopt;
    }
    const auto chosen = toDisplayValue(componentValue(section, component));
    if (!chosen || *chosen == 0.0F) {
        return std::nullopt; // a component that stores as zero leaves nothing to divide by
    }
    const double root2 = std::sqrt(2.0);
    const double divisor =
        root2 * 2.0 * Pi * frequency * static_cast<double>(*chosen) * FaradsPerNanofarad;
    const double unit = 1.0 / divisor;
    const auto unitValue = toDisplayValue(unit);
    const auto doubledValue = toDisplayValue(2.0 * unit);
    if (!unitValue || !doubledValue) {
        return std::nullopt;
    }
    return SectionDesign{*chosen, *unitValue, *doubledValue, frequency};
}

// The five captions of a section showing these numbers: the component on the echo label and the
// unit and doubled values on the output labels, each through its pattern.
SectionState render(const FilterSection& section, const SectionDesign& results,
                    std::string_view decimalSeparator) {
    SectionState state;
    state.echo = renderValue(results.component, section.echoPattern(), decimalSeparator);
    for (std::size_t i = 0; i < section.outputs.size(); ++i) {
        const float value =
            section.outputs[i].value == OutputValue::Unit ? results.unit : results.doubled;
        state.outputs[i] = renderValue(value, section.outputPattern(), decimalSeparator);
    }
    state.component = results.component;
    return state;
}

} // namespace

std::optional<SectionDesign> designSection(SectionId id, std::string_view componentText,
                                           std::string_view frequencyText) {
    return design(sectionOf(id), componentText, frequencyText);
}

SectionState componentEdited(SectionId id, std::string_view componentText,
                             std::string_view decimalSeparator) {
    const auto& section = sectionOf(id);
    SectionDesign results;
    results.component =
        toDisplayValue(componentValue(section, readNumber(componentText))).value_or(0.0F);
    return render(section, results, decimalSeparator);
}

SectionState frequencyEdited(SectionId id, std::string_view componentText,
                             std::string_view frequencyText, std::string_view decimalSeparator) {
    const auto& section = sectionOf(id);
    auto computed = design(section, componentText, frequencyText);
    SectionState state = render(section, computed.value_or(SectionDesign{}), decimalSeparator);
    state.design = computed;
    return state;
}

} // namespace crossover
