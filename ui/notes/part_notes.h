// What the window says about buying the parts: the tooltips of the value labels and the section
// notes on the echo labels. Numbers use the locale given,
// as the labels do.
#pragma once

#include "calc/filter/live_design.h"
#include "ui/notes/section_notes.h"
#include "ui/notes/value_text.h"

#include <QLocale>
#include <QString>
#include <cstddef>

namespace pellix {

// The tooltip of a section's value label (slot 0 the echo label, then a, b, c, d): the part's
// ideal value and the nearest standard values, for a computed part the E24 pair that makes it,
// and on the echo label the section note (section_notes.h) from figures brought up to the
// design; empty while the label is blank or shows zero.
[[nodiscard]] QString labelNote(const crossover::LiveDesign& design, crossover::SectionId section,
                                std::size_t slot, const QLocale& locale,
                                const EchoFigures& figures);
// What the program says about a part named as the schematic names it ("Ra1", "C1"): its value
// label's note, or the name alone while the label shows no value; for the buffer's parts, which
// have no label, the name and value ("Rin 100 kΩ").
[[nodiscard]] QString partToolTip(const crossover::LiveDesign& design, const QString& part,
                                  const QLocale& locale, const EchoFigures& figures);

} // namespace pellix
