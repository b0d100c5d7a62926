// Feuille1's form: every heading, box, result row and button of the main window with its place,
// caption and look, made from the layout tables, and the focus order. It holds no behaviour: the
// binding connects the boxes and labels to the design, the window the buttons to its commands.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/section_table.h"

#include <QString>
#include <array>
#include <cstddef>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pellix {

// A section's two boxes and five value labels, found by the names the layout gives them.
struct SectionControls {
    const crossover::FilterSection* section;
    QLineEdit* component;
    QLineEdit* frequency;
    std::array<QLabel*, crossover::LabelsPerSection> labels; // the echo label, then a, b, c, d
    // Each value label's row caption, which a screen reader hears before its value: "Ra1 (ohms)=".
    std::array<QString, crossover::LabelsPerSection> rowCaptions;
};

// Where a value label stands: its section's controls and its slot among them.
struct LabelPlace {
    const SectionControls* controls;
    std::size_t slot;
};

struct MainForm {
    std::array<SectionControls, crossover::SectionCount> sections; // in the section table's order
    QPushButton* exit;
    QPushButton* openSchematic;

    // Where a value label stands; nothing for any other label.
    [[nodiscard]] std::optional<LabelPlace> placeOf(const QLabel* label) const;
};

// Makes every control of the main window inside it, in the window's font, and sets the focus
// order and the first focus (the C1 box).
[[nodiscard]] MainForm buildMainForm(QWidget& window);

// The window itself: name, title, place, client size and font.
void setUpMainWindow(QWidget& window);

// The range an instruction line advises for a component box, for a screen reader:
// "between 4.7 and 10 nF"; empty for a box that is not a component box.
[[nodiscard]] QString advisedRange(std::string_view box);

} // namespace pellix
