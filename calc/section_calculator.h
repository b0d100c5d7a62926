// The two operations a section runs when one of its boxes changes: from the boxes' texts to the
// captions of the section's echo label and its four output labels.
#pragma once

#include "calc/section_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace crossover {

struct SectionCaptions {
    std::string echo;
    std::array<std::string, OutputsPerSection> outputs; // a, b, c, d

    // The caption of the label in a slot: the echo label's in slot 0, then a, b, c, d.
    [[nodiscard]] const std::string& inSlot(std::size_t slot) const {
        return slot == EchoSlot ? echo : outputs[slot - 1];
    }

    friend bool operator==(const SectionCaptions&, const SectionCaptions&) = default;
};

// The numbers behind a section's five labels once its frequency box has changed and the validity
// test passed: the chosen component as the section holds it (nanofarads or ohms), the unit and
// doubled values (ohms or nanofarads), and the frequency read from its box in hertz.
struct SectionDesign {
    float component = 0.0F;
    float unit = 0.0F;
    float doubled = 0.0F;
    double frequency = 0.0;

    friend bool operator==(const SectionDesign&, const SectionDesign&) = default;
};

// What FrequencyEdited computes; nothing when the section shows zeros instead.
[[nodiscard]] std::optional<SectionDesign>
designSection(SectionId section, std::string_view componentText, std::string_view frequencyText);

// What a section's five labels show after one of its boxes changed, and the numbers behind them.
struct SectionState : SectionCaptions {
    float component = 0.0F;              // the number behind the echo label
    std::optional<SectionDesign> design; // while the output labels show results

    friend bool operator==(const SectionState&, const SectionState&) = default;
};

// The component box changed: its value as the section holds it, and zero for the four results.
[[nodiscard]] SectionState componentEdited(SectionId section, std::string_view componentText,
                                           std::string_view decimalSeparator);

// The frequency box changed: the component and the four computed companions when the validity
// test passes, zero on all five labels when it fails or a value leaves the range of a float.
[[nodiscard]] SectionState frequencyEdited(SectionId section, std::string_view componentText,
                                           std::string_view frequencyText,
                                           std::string_view decimalSeparator);

} // namespace crossover
