#include "accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <array>

namespace pellix {
namespace {

// Where a result label keeps its caption.
constexpr char CaptionProperty[] = "pellixResultCaption";

// An instruction line and the boxes whose range it gives, with the unit spelled out for reading.
struct RangeLine {
    const char* instruction;
    const char* unit;
    std::array<const char*, 2> boxes;
};

constexpr std::array RangeLines{
    RangeLine{"Etiquette52", "nF", {"Texte1", "Texte2"}},
    RangeLine{"Etiquette53", "kilohms", {"Texte3", "Texte4"}},
};

// "(between 4.7 nF and 10 nF inclusively)", "(between 4.7K and 10K inclusively)"
const QRegularExpression
    RangePattern(QStringLiteral(R"(between\s+(\d+(?:\.\d+)?)\D+?(\d+(?:\.\d+)?))"));

template <typename Control> Control* childNamed(const QWidget& window, const char* name) {
    return window.findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

} // namespace

QString resultName(const QString& caption, const QString& shown) {
    if (shown.isEmpty()) {
        return caption;
    }
    const bool zero = std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.isDigit(); });
    return caption + QLatin1Char(' ') + (zero ? QStringLiteral("0") : shown);
}

void nameResult(QLabel& result, const QString& caption) {
    result.setProperty(CaptionProperty, caption);
    result.setAccessibleName(resultName(caption, result.text()));
}

void showResult(QLabel& result, const QString& text) {
    result.setText(text);
    result.setAccessibleName(resultName(result.property(CaptionProperty).toString(), text));
}

void describeComponentBoxes(const QWidget& window) {
    for (const auto& line : RangeLines) {
        const auto* instruction = childNamed<QLabel>(window, line.instruction);
        const auto range = RangePattern.match(instruction->text());
        Q_ASSERT(range.hasMatch());
        const QString description =
            QStringLiteral("between %1 and %2 %3")
                .arg(range.captured(1), range.captured(2), QString::fromLatin1(line.unit));
        for (const char* name : line.boxes) {
            childNamed<QLineEdit>(window, name)->setAccessibleDescription(description);
        }
    }
}

} // namespace pellix
