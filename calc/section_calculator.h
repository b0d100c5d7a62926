// The two operations a section runs when one of its boxes changes: from the boxes' texts to the
// captions of the section's echo label and its four output labels.
#pragma once

#include "calc/section_table.h"

#include <array>
#include <string>
#include <string_view>

namespace crossover {

struct SectionCaptions {
    std::string echo;
    std::array<std::string, 4> outputs; // a, b, c, d

    friend bool operator==(const SectionCaptions&, const SectionCaptions&) = default;
};

// The component box changed: its value as the section holds it, and zero for the four results.
[[nodiscard]] SectionCaptions componentEdited(SectionId section, std::string_view componentText,
                                              std::string_view decimalSeparator);

// The frequency box changed: the component and the four computed companions when the validity
// test passes, zero on all five labels when it fails or a value leaves the range of a float.
[[nodiscard]] SectionCaptions frequencyEdited(SectionId section, std::string_view componentText,
                                              std::string_view frequencyText,
                                              std::string_view decimalSeparator);

} // namespace crossover
