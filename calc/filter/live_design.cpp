/*
 * Keeps, per section, the two box texts, which box changed last and the calculator's state for
 * them, and builds the whole filter from those states. Each edit stores its text and then replaces
 * the section's shown state; filter() takes each section's component, zero while blank, and its
 * design only where results exist.
 */
#include "calc/filter/live_design.h"

#include <algorithm>

namespace crossover {

void LiveDesign::componentEdited(SectionId id, std::string_view text,
                                 std::string_view decimalSeparator) {
    Section& section = sections[indexOf(id)];
    section.componentText = text;
    section.lastEdit = Edit::Component;
    section.shown = crossover::componentEdited(id, text, decimalSeparator);
}

void LiveDesign::frequencyEdited(SectionId id, std::string_view text,
                                 std::string_view decimalSeparator) {
    Section& section = sections[indexOf(id)];
    section.frequencyText = text;
    section.lastEdit = Edit::Frequency;
    // Passes the component text stored by the last component edit, which is empty if that box has
    // not been edited.
    section.shown = crossover::frequencyEdited(id, section.componentText, text, decimalSeparator);
}

FilterDesign LiveDesign::filter() const {
    FilterDesign filter;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        filter.components[i] = sections[i].component();
        if (sections[i].hasResults()) {
            filter.sections[i] = sections[i].shown->design;
        }
    }
    return filter;
}

bool LiveDesign::anyResults() const {
    return std::any_of(sections.begin(), sections.end(),
                       [](const Section& section) { return section.hasResults(); });
}

} // namespace crossover
