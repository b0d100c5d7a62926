// What screen readers hear of a result: its row caption, then its value.
#pragma once

#include <QString>

class QLabel;

namespace pellix {

// What a reader hears for a result: "Ra1 (ohms)= 22507.908"; "Ra1 (ohms)= 0" for zero, which
// the label writes as the decimal separator alone; the caption alone while the label is blank.
[[nodiscard]] QString resultName(const QString& caption, const QString& shown);

// Gives a result label its name while it shows nothing: its row caption.
void nameResult(QLabel& result, const QString& caption);

// What a reader hears for a label named by a fixed caption that shows a text of its own:
// "High driver response: tweeter.frd: 480 points, ..."; the caption alone while it shows nothing.
[[nodiscard]] QString captionedName(const QString& caption, const QString& shown);

// Shows a text in a label named by its caption, and renames the label to match.
void showCaptioned(QLabel& label, const QString& caption, const QString& text);

// Shows a value in a result label and renames it to match, its row caption first; a screen
// reader following the label hears the change.
void showResult(QLabel& result, const QString& caption, const QString& text);

} // namespace pellix
