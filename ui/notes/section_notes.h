// The section notes on the echo labels, after the typed component's own lines: what the 150 Ω feed
// does to the HighPass section, the section as built with each choice of parts, the best component
// in the advised range, and the summed level of the whole filter or of the section's pair.
#pragma once

#include "calc/filter/live_design.h"
#include "calc/response/echo_figures.h"

#include <QLocale>
#include <QString>

namespace pellix {

using crossover::ChoiceCount;
using crossover::EchoFigures;

// The lines of a section's note after its typed component's lines, one per line; empty while the
// section has no results.
[[nodiscard]] QString sectionNote(const crossover::LiveDesign& design, crossover::SectionId section,
                                  const EchoFigures& figures, const QLocale& locale);

} // namespace pellix
