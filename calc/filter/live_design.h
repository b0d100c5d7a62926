// The design as the boxes' texts determine it: for each section the texts its labels were
// computed from, what the labels show and the numbers behind them. Every view of the program
// reads the design here; nothing here is a second truth, only what the operations of the section
// calculator give for the texts.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/section_calculator.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace crossover {

class LiveDesign {
  public:
    // Which of a section's boxes changed last: its captions follow from that and the two texts.
    enum class Edit { None, Component, Frequency };

    struct Section {
        std::string componentText;
        std::string frequencyText;
        // What the five labels show; nothing before either box has changed (blank labels).
        std::optional<SectionState> shown;
        Edit lastEdit = Edit::None;

        // Whether the output labels show results rather than zeros.
        [[nodiscard]] bool hasResults() const { return shown && shown->design.has_value(); }
        // The number behind the echo label, zero while it is blank.
        [[nodiscard]] float component() const { return shown ? shown->component : 0.0F; }
    };

    // The section's component box now holds this text: ComponentEdited.
    void componentEdited(SectionId id, std::string_view text, std::string_view decimalSeparator);
    // The section's frequency box now holds this text: FrequencyEdited.
    void frequencyEdited(SectionId id, std::string_view text, std::string_view decimalSeparator);

    [[nodiscard]] const Section& section(SectionId id) const { return sections[indexOf(id)]; }
    // Each section's component and results, as the whole filter's views want them.
    [[nodiscard]] FilterDesign filter() const;
    // Whether any section has results.
    [[nodiscard]] bool anyResults() const;

  private:
    std::array<Section, SectionCount> sections;
};

} // namespace crossover
