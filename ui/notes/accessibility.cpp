#include "ui/notes/accessibility.h"

#include <QLabel>
#include <algorithm>

namespace pellix {

QString resultName(const QString& caption, const QString& shown) {
    if (shown.isEmpty()) {
        return caption;
    }
    const bool zero = std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    return caption + QLatin1Char(' ') + (zero ? QStringLiteral("0") : shown);
}

void nameResult(QLabel& result, const QString& caption) {
    result.setAccessibleName(resultName(caption, result.text()));
}

void showResult(QLabel& result, const QString& caption, const QString& text) {
    result.setText(text);
    result.setAccessibleName(resultName(caption, text));
}

} // namespace pellix
