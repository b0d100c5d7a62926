// A drawing sheet for line schematics: wires, part symbols and captions on a QPainter.
//
// Coordinates are whole pixels of the 1x picture, x to the right and y downwards. A stroke at
// (x, y) runs through the centre of that pixel, so one-pixel lines stay sharp at 1x and two
// pixels wide and just as sharp when the painter is scaled by 2. Every caption and every part
// the sheet places is remembered, so that overlaps() can tell whether the layout crowds, and
// every named component, so that parts() can tell which one lies under a point.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace pellix::draw {

enum class Part { Resistor, Capacitor };

// The font every caption of a drawing is written in: Liberation Sans at 12 pixels, lightly hinted
// whatever the desktop's settings (a program scaled for a dense screen would otherwise turn
// hinting off and draw other glyphs than pellix-draw does).
[[nodiscard]] QFont sheetFont();

// Where a caption sits against its anchor point.
enum class Place {
    Above,      // centred over the point, its lowest ink just above it
    Below,      // centred under the point, its highest ink just below it
    Right,      // starting just right of the point, centred on it vertically
    BelowRight, // starting at the point's x, its highest ink just below it
};

// A component's mark on the sheet: its name and the pixels that its symbol and its caption cover.
struct PartArea {
    QString name;
    QRect area;
};

// The pins of an operational amplifier drawn by Sheet::opAmp.
struct OpAmpPins {
    QPoint minus;
    QPoint plus;
    QPoint out;
};

class Sheet {
  public:
    Sheet(QPainter& painter, QSize size, QFont font);

    // A wire through the given points, in order.
    void wire(std::initializer_list<QPoint> points);
    // A filled dot where three wires meet.
    void junction(QPoint at);
    // An open circle where a signal enters or leaves the picture.
    void terminal(QPoint at);
    // A resistor or capacitor between two points on one horizontal or vertical line, the body
    // centred between them and wires from each end to the body. Returns the pixels the body
    // covers.
    QRect part(Part kind, QPoint from, QPoint to);
    // An amplifier with its inputs on the left (minus above, plus below) and its output at the
    // tip on the right; minusAt is where the minus input's pin meets the triangle.
    OpAmpPins opAmp(QPoint minusAt);
    // A ground symbol hanging from the given point.
    void ground(QPoint at);
    // A caption placed against an anchor point, optionally underlined. Returns its ink.
    QRectF caption(const QString& text, QPoint anchor, Place place, bool underline = false);
    // Records a component by name: the body of its symbol and the ink of its caption.
    void name(const QString& name, QRect body, QRectF caption);

    // Every component named so far, in the order named.
    [[nodiscard]] const std::vector<PartArea>& parts() const { return parts_; }

    // Describes every caption that touches another mark or leaves the sheet; empty when the
    // layout is clean.
    [[nodiscard]] QStringList overlaps() const;

    // Distances between a mark and its caption, and the size of the symbols, in pixels.
    static constexpr int captionGap = 3;
    static constexpr int resistorLength = 18;
    static constexpr int resistorWidth = 6;
    static constexpr int capacitorGap = 4;
    static constexpr int capacitorPlate = 12;
    static constexpr int opAmpWidth = 24;
    static constexpr int opAmpHeight = 28;
    static constexpr int opAmpInputSpacing = 12;

  private:
    struct Mark {
        QRectF box;
        QString what;
    };

    void line(QPointF a, QPointF b);
    void remember(QRectF box, const QString& what);

    QPainter& painter_;
    QSize size_;
    QFont font_;
    QFont underlined_;
    std::vector<Mark> ink_;
    std::vector<Mark> captions_;
    std::vector<PartArea> parts_;
};

} // namespace pellix::draw
