/*
 * Draws schematic symbols with one QPainter in integer pixel coordinates, and keeps a box for
 * every mark so the layout can be checked afterwards. Wires, junctions, terminals, parts,
 * amplifiers and ground symbols record their pixels in ink_, captions go to captions_, and name
 * joins a part's body with its caption in parts_. Methods that change the brush, pen or font save
 * and restore the painter, so the constructor's black one-pixel pen stays in force. overlaps reads
 * the records, so it means something only once drawing is done.
 */
#include "sheet.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pellix::draw {

namespace {

// The centre of the pixel at p: strokes run through pixel centres.
QPointF centre(QPoint p) {
    // A one-pixel pen through the centre of a pixel covers that pixel alone, where one along its
    // edge would spread over two at half strength.
    return {p.x() + 0.5, p.y() + 0.5};
}

// The pixels a stroke from a to b covers, both ends included.
QRectF pixelsBetween(QPoint a, QPoint b) {
    // For (10, 5) to (13, 5) this gives x 10, y 5, width 4, height 1.
    const int left = std::min(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    return {static_cast<qreal>(left), static_cast<qreal>(top),
            static_cast<qreal>(std::max(a.x(), b.x()) - left + 1),
            static_cast<qreal>(std::max(a.y(), b.y()) - top + 1)};
}

QString describe(const QRectF& box) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

} // namespace

// A pixel size rather than a point size, so the glyphs do not follow the screen's dots per inch;
// the painter's scale enlarges them.
QFont sheetFont() {
    constexpr int PixelSize = 12;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(PixelSize);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

Sheet::Sheet(QPainter& painter, QSize size, QFont font)
    : painter_(painter), size_(size), font_(std::move(font)), underlined_(font_) {
    underlined_.setUnderline(true);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    // Square caps reach half a pixel past each end, so a stroke covers its end pixels fully and
    // wires meeting at a corner leave no notch.
    painter_.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
}

void Sheet::line(QPointF a, QPointF b) {
    painter_.drawLine(a, b);
}

void Sheet::remember(QRectF box, const QString& what) {
    ink_.push_back({box, what});
}

// Each pair of consecutive points makes one stroke and one ink box; a single point draws nothing.
// previous points into the initializer list, which lives for the whole call.
void Sheet::wire(std::initializer_list<QPoint> points) {
    const QPoint* previous = nullptr;
    for (const QPoint& p : points) {
        if (previous != nullptr) {
            line(centre(*previous), centre(p));
            remember(pixelsBetween(*previous, p), QStringLiteral("wire"));
        }
        previous = &p;
    }
}

void Sheet::junction(QPoint at) {
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    // Radius 2.5 about the pixel centre fills the 5 by 5 block recorded below.
    painter_.drawEllipse(centre(at), 2.5, 2.5);
    painter_.restore();
    remember(QRectF(at.x() - 2, at.y() - 2, 5, 5), QStringLiteral("junction"));
}

void Sheet::terminal(QPoint at) {
    painter_.save();
    painter_.setBrush(Qt::white);
    painter_.drawEllipse(centre(at), 3.0, 3.0);
    painter_.restore();
    remember(QRectF(at.x() - 3, at.y() - 3, 7, 7), QStringLiteral("terminal"));
}

// Only horizontal or vertical parts: leads run from from and to to the body's edges, and the
// returned rectangle is the body alone; mid is rounded down by integer division.
QRect Sheet::part(Part kind, QPoint from, QPoint to) {
    const bool across = from.y() == to.y();
    Q_ASSERT(across || from.x() == to.x());
    // Work along the axis the part lies on: s is the distance along it, t the distance across.
    const QPoint mid = (from + to) / 2;
    // sign makes negative s the side of from: for a part drawn right to left, at(-half, 0) lies
    // right of mid, which is why the corners are normalized below.
    const int sign = across ? (to.x() >= from.x() ? 1 : -1) : (to.y() >= from.y() ? 1 : -1);
    const auto at = [&](int s, int t) {
        return across ? QPoint(mid.x() + sign * s, mid.y() + t)
                      : QPoint(mid.x() + t, mid.y() + sign * s);
    };

    const int half = kind == Part::Resistor ? resistorLength / 2 : capacitorGap / 2;
    wire({from, at(-half, 0)});
    wire({at(half, 0), to});

    if (kind == Part::Resistor) {
        const int w = resistorWidth / 2;
        const QRect body = QRect(at(-half, -w), at(half, w)).normalized();
        painter_.save();
        painter_.setBrush(Qt::white);
        // A rectangle from the centre of the top-left pixel to the centre of the bottom-right one
        // keeps the stroke inside the body's pixels.
        painter_.drawRect(
            QRectF(centre(body.topLeft()), QSizeF(body.width() - 1, body.height() - 1)));
        painter_.restore();
        remember(QRectF(body), QStringLiteral("resistor"));
        return body;
    }
    const int p = capacitorPlate / 2;
    for (const int s : {-half, half}) {
        line(centre(at(s, -p)), centre(at(s, p)));
    }
    const QRect plates = QRect(at(-half, -p), at(half, p)).normalized();
    remember(QRectF(plates), QStringLiteral("capacitor"));
    return plates;
}

OpAmpPins Sheet::opAmp(QPoint minusAt) {
    const QPoint plusAt = minusAt + QPoint(0, opAmpInputSpacing);
    // The tip lies opAmpWidth to the right, halfway between the inputs; the triangle's left side
    // stands on the minus pin's column.
    const QPoint out(minusAt.x() + opAmpWidth, minusAt.y() + opAmpInputSpacing / 2);
    const int halfHeight = opAmpHeight / 2;
    const QPointF left = centre(QPoint(minusAt.x(), out.y()));

    painter_.save();
    painter_.setBrush(Qt::white);
    painter_.drawPolygon(
        QPolygonF({left + QPointF(0, -halfHeight), left + QPointF(0, halfHeight), centre(out)}));
    painter_.restore();

    // The input signs, drawn as strokes so they stay crisp at any scale.
    const int signLeft = minusAt.x() + 3;
    const int signRight = minusAt.x() + 7;
    line(centre({signLeft, minusAt.y()}), centre({signRight, minusAt.y()}));
    line(centre({signLeft, plusAt.y()}), centre({signRight, plusAt.y()}));
    const int signMid = (signLeft + signRight) / 2;
    line(centre({signMid, plusAt.y() - 2}), centre({signMid, plusAt.y() + 2}));

    remember(QRectF(minusAt.x(), out.y() - halfHeight, opAmpWidth + 1, opAmpHeight + 1),
             QStringLiteral("amplifier"));
    return {minusAt, plusAt, out};
}

void Sheet::ground(QPoint at) {
    // Bars of half-width 6, 4 and 2, three pixels apart, on rows at.y, at.y + 3 and at.y + 6.
    // After the loop y is at.y + 9, so the height y - 2 - at.y is 7, ending on the last bar's row.
    const int bars[] = {6, 4, 2};
    int y = at.y();
    for (const int half : bars) {
        line(centre({at.x() - half, y}), centre({at.x() + half, y}));
        y += 3;
    }
    remember(QRectF(at.x() - bars[0], at.y(), 2 * bars[0] + 1, y - 2 - at.y()),
             QStringLiteral("ground"));
}

// Places the text by its tight ink rather than its font box, so captionGap is the gap between the
// anchor and the glyphs themselves; returns that ink in sheet coordinates.
QRectF Sheet::caption(const QString& text, QPoint anchor, Place place, bool underline) {
    const QFont& font = underline ? underlined_ : font_;
    const QFontMetricsF metrics(font);
    // The ink relative to the start of the baseline; an underline adds to its foot.
    QRectF ink = metrics.tightBoundingRect(text);
    if (underline) {
        ink.setBottom(std::max(ink.bottom(), metrics.underlinePos() + metrics.lineWidth()));
    }

    qreal x = 0;
    qreal baseline = 0;
    switch (place) {
    case Place::Above:
        // Centres the ink on anchor.x and sets its foot captionGap above anchor.y; subtracting
        // ink.left allows for glyphs that start off the origin.
        x = anchor.x() - ink.left() - ink.width() / 2;
        baseline = anchor.y() - captionGap - ink.bottom();
        break;
    case Place::Below:
        x = anchor.x() - ink.left() - ink.width() / 2;
        baseline = anchor.y() + captionGap - ink.top();
        break;
    case Place::Right:
        x = anchor.x() + captionGap - ink.left();
        // Centres the capitals on anchor.y; descenders hang below and are not taken into account.
        baseline = anchor.y() + metrics.capHeight() / 2;
        break;
    case Place::BelowRight:
        x = anchor.x() - ink.left();
        baseline = anchor.y() + captionGap - ink.top();
        break;
    }
    // Whole-pixel origins keep the glyphs as sharp as the font allows.
    const QPointF origin(std::round(x), std::round(baseline));

    painter_.save();
    painter_.setFont(font);
    painter_.drawText(origin, text);
    painter_.restore();
    // The box follows the rounded origin, so it matches the drawn text. Captions stay out of ink_
    // and are checked against it instead.
    captions_.push_back({ink.translated(origin), text});
    return captions_.back().box;
}

// toAlignedRect rounds the caption outwards to whole pixels before the union.
void Sheet::name(const QString& name, QRect body, QRectF caption) {
    parts_.push_back({name, body.united(caption.toAlignedRect())});
}

// Checks each caption, with a one-pixel margin, against the sheet's edge, every ink box and every
// later caption, so each pair of captions is reported at most once. Ink boxes are not checked
// against each other.
QStringList Sheet::overlaps() const {
    QStringList problems;
    const QRectF sheet(0, 0, size_.width(), size_.height());
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        const Mark& mark = captions_[i];
        // A caption needs a clear pixel all round it.
        const QRectF room = mark.box.adjusted(-1, -1, 1, 1);
        if (!sheet.contains(room)) {
            problems << QStringLiteral("caption \"%1\" %2 leaves the picture")
                            .arg(mark.what, describe(mark.box));
        }
        for (const Mark& other : ink_) {
            if (room.intersects(other.box)) {
                problems << QStringLiteral("caption \"%1\" %2 touches a %3 %4")
                                .arg(mark.what, describe(mark.box), other.what,
                                     describe(other.box));
            }
        }
        for (std::size_t j = i + 1; j < captions_.size(); ++j) {
            if (room.intersects(captions_[j].box)) {
                problems << QStringLiteral("captions \"%1\" %2 and \"%3\" %4 touch")
                                .arg(mark.what, describe(mark.box), captions_[j].what,
                                     describe(captions_[j].box));
            }
        }
    }
    return problems;
}

} // namespace pellix::draw
