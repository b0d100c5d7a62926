/*
 * Builds a label's accessible name from its row caption and its shown text, and sets text and name
 * together so that a screen reader hears each change.
 */
#include "ui/notes/accessibility.h"

#include <QLabel>
#include <algorithm>

namespace pellix {

QString resultName(const QString& caption, const QString& shown) {
    if (shown.isEmpty()) {
        return caption;
    }
    // A shown text with no digit at all, such as the decimal separator alone, counts as zero and
    // is read out as "0".
    const bool zero = std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    return caption + QLatin1Char(' ') + (zero ? QStringLiteral("0") : shown);
}

QString captionedName(const QString& caption, const QString& shown) {
    return shown.isEmpty() ? caption : caption + QStringLiteral(": ") + shown;
}

void showCaptioned(QLabel& label, const QString& caption, const QString& text) {
    label.setText(text);
    label.setAccessibleName(captionedName(caption, text));
}

void nameResult(QLabel& result, const QString& caption) {
    result.setAccessibleName(resultName(caption, result.text()));
}

void showResult(QLabel& result, const QString& caption, const QString& text) {
    result.setText(text);
    result.setAccessibleName(resultName(caption, text));
}

} // namespace pellix
