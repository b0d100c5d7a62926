#include "accessibility.h"

#include <QLabel>
#include <QLineEdit>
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

// The two bounds an instruction line gives: the first two numbers after "between", as "4.7" and
// "10" in "(between 4.7 nF and 10 nF inclusively)" and "(between 4.7K and 10K inclusively)".
// Read by hand: a regular expression would be compiled for these two lines on the way to the
// window's first paint. Empty where the line has no such numbers.
std::array<QStringView, 2> rangeBounds(QStringView line) {
    std::array<QStringView, 2> bounds;
    qsizetype at = line.indexOf(u"between");
    if (at < 0) {
        return bounds;
    }
    const auto skipDigits = [line](qsizetype i) {
        while (i < line.size() && line[i].isDigit()) {
            ++i;
        }
        return i;
    };
    for (QStringView& bound : bounds) {
        while (at < line.size() && !line[at].isDigit()) {
            ++at;
        }
        const qsizetype start = at;
        at = skipDigits(at);
        if (at + 1 < line.size() && line[at] == u'.' && line[at + 1].isDigit()) {
            at = skipDigits(at + 1);
        }
        bound = line.sliced(start, at - start);
    }
    return bounds;
}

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
        const QString text = instruction->text();
        const auto [low, high] = rangeBounds(text);
        Q_ASSERT(!low.isEmpty() && !high.isEmpty());
        const QString description =
            QStringLiteral("between %1 and %2 %3").arg(low, high, QLatin1StringView(line.unit));
        for (const char* name : line.boxes) {
            childNamed<QLineEdit>(window, name)->setAccessibleDescription(description);
        }
    }
}

} // namespace pellix
