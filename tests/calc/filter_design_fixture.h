// A whole design as the main window holds it after the user typed into each section's two boxes:
// the component as its echo label shows it, and the section's results while it has them.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/section_calculator.h"

#include <array>
#include <string_view>

namespace pellix_test {

struct SectionTexts {
    std::string_view component; // nanofarads or kilohms
    std::string_view frequency; // hertz
};
using DesignTexts = std::array<SectionTexts, crossover::SectionCount>;

// HighPass, Mid-LowPass, Mid-HighPass, LowPass: a crossover at 3 kHz and one at 300 Hz.
inline constexpr DesignTexts RealisticTexts{
    {{"10", "3000"}, {"10", "3000"}, {"47", "300"}, {"10", "300"}}};

// Each section's component box typed first, then its frequency box; an empty frequency is a box
// not typed into yet, so the echo label still shows the component.
inline crossover::FilterDesign filterDesign(const DesignTexts& texts) {
    crossover::FilterDesign design;
    for (std::size_t i = 0; i < crossover::SectionCount; ++i) {
        const auto id = crossover::SectionTable[i].id;
        const auto [component, frequency] = texts[i];
        const auto state = frequency.empty()
                               ? crossover::componentEdited(id, component, ".")
                               : crossover::frequencyEdited(id, component, frequency, ".");
        design.components[i] = state.component;
        design.sections[i] = state.design;
    }
    return design;
}

} // namespace pellix_test
