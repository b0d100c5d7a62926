#include "schematic.h"

#include "calc/export/bill_of_materials.h"
#include "calc/filter/circuit.h"
#include "sheet.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QtMath>

namespace pellix::draw {

namespace {

// The marks of one cell, in the order of the main window's result rows: the two series parts,
// then the part from the junction of the series parts up to the output, then the part from the
// amplifier's plus input down to ground.
struct CellMarks {
    QString first;
    QString second;
    QString up;
    QString down;
};

// The buffer's parts as the drawing writes their values, from the parts the response, the bill of
// materials and the netlist use: "100K", "150R", "3pF".
constexpr double Kilo = 1e3;
constexpr double Pico = 1e-12;

QString drawnResistance(double ohms) {
    return ohms >= Kilo ? QString::number(ohms / Kilo) + QLatin1Char('K')
                        : QString::number(ohms) + QLatin1Char('R');
}

QString drawnCapacitance(double farads) {
    return QString::number(farads / Pico) + QStringLiteral("pF");
}

QString partName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A cell, measured from the point where its signal comes in.
constexpr int seriesLength = 50; // each series part spans this much of the signal line
constexpr int amplifierGap = 10; // from the plus input's junction to the triangle
constexpr int outputGap = 8;     // from the tip to the output column
constexpr int loopHeight = 32;   // from the signal line up to the output loop
constexpr int groundDrop = 32;   // from the signal line down to the ground symbol
constexpr int minusStub = 5;     // the minus pin's length before it turns up to the loop

// Half the thickness of a part's body, across the wire it sits on.
int halfBody(Part kind) {
    return kind == Part::Resistor ? Sheet::resistorWidth / 2 : Sheet::capacitorPlate / 2;
}

// A unity-gain Sallen-Key cell: two equal series parts lead from in to the amplifier's plus
// input; the first shunt part runs from their junction up to the output loop, the second from
// the plus input down to ground; the output loops back to the minus input. Returns the point
// where the output leaves the cell, on the level of in.
QPoint sallenKeyCell(Sheet& sheet, QPoint in, Part series, Part shunt, const CellMarks& marks) {
    const int y = in.y();
    const int loop = y - loopHeight;
    const QPoint junction(in.x() + seriesLength, y);
    const QPoint plus(junction.x() + seriesLength, y);
    const OpAmpPins amp = sheet.opAmp({plus.x() + amplifierGap, y - Sheet::opAmpInputSpacing});
    const int outX = amp.out.x() + outputGap;
    const int minusX = amp.minus.x() - minusStub;

    const QRect first = sheet.part(series, in, junction);
    sheet.name(marks.first, first,
               sheet.caption(marks.first, {(in.x() + junction.x()) / 2, y + halfBody(series)},
                             Place::Below));
    const QRect second = sheet.part(series, junction, plus);
    sheet.name(marks.second, second,
               sheet.caption(marks.second, {(junction.x() + plus.x()) / 2, y + halfBody(series)},
                             Place::Below));
    sheet.junction(junction);

    const QRect up = sheet.part(shunt, junction, {junction.x(), loop});
    sheet.name(marks.up, up,
               sheet.caption(marks.up, {junction.x() + halfBody(shunt), y - loopHeight / 2},
                             Place::Right));
    sheet.wire({{junction.x(), loop}, {outX, loop}, {outX, y}});

    sheet.wire({plus, amp.plus});
    const QRect down = sheet.part(shunt, plus, {plus.x(), y + groundDrop});
    sheet.ground({plus.x(), y + groundDrop});
    // A little below the body's middle, clear of the amplifier's lower corner.
    sheet.name(marks.down, down,
               sheet.caption(marks.down, {plus.x() + halfBody(shunt), y + groundDrop / 2 + 3},
                             Place::Right));
    sheet.junction(plus);

    sheet.wire({amp.minus, {minusX, amp.minus.y()}, {minusX, loop}});
    sheet.junction({minusX, loop});
    sheet.wire({amp.out, {outX, amp.out.y()}});
    sheet.junction({outX, amp.out.y()});
    return {outX, y};
}

QPoint highPassCell(Sheet& sheet, QPoint in, const CellMarks& marks) {
    return sallenKeyCell(sheet, in, Part::Capacitor, Part::Resistor, marks);
}

QPoint lowPassCell(Sheet& sheet, QPoint in, const CellMarks& marks) {
    return sallenKeyCell(sheet, in, Part::Resistor, Part::Capacitor, marks);
}

// The picture's columns and rows.
constexpr int leftEdge = 8;    // the buffer's direct line down to the Mid and Low branches
constexpr int feedColumn = 16; // where the High and Mid high-pass inputs turn into their band
constexpr int cellStart = 26;  // where the first cell of every band begins
constexpr int rightEdge = 392; // the Mid branch's line from its low-pass to its high-pass part
constexpr int outputLead = 16; // from the last cell's output to the output terminal

constexpr int highRow = 50;    // signal lines of the bands
constexpr int overRow = 100;   // the buffer's line up and over to the High branch
constexpr int bufferRow = 178; // the buffer amplifier's minus input
constexpr int midLowRow = 258;
constexpr int midFeedRow = 306; // the Mid branch's line back to the left
constexpr int midHighRow = 350;
constexpr int lowRow = 436;

// Two cascaded cells and the terminal after them; returns the last cell's output.
template <typename Cell>
QPoint cellPair(Sheet& sheet, Cell cell, QPoint in, const CellMarks& first,
                const CellMarks& second) {
    return cell(sheet, cell(sheet, in, first), second);
}

enum class Underline { No, Yes };

void output(Sheet& sheet, QPoint from, const QString& name, Underline underline) {
    const QPoint end(from.x() + outputLead, from.y());
    sheet.wire({from, end});
    sheet.terminal(end);
    sheet.caption(name, {end.x() + 3, end.y()}, Place::Right, underline == Underline::Yes);
}

// The inverting input buffer: input resistor, amplifier with its plus input grounded, the
// feedback resistor and capacitor in parallel, and the resistor out to the High branch.
// Returns the point from which the direct line runs down to the Mid and Low branches.
QPoint inputBuffer(Sheet& sheet, QPoint highIn) {
    const int y = bufferRow;
    const QPoint input(10, y);
    const QPoint minusNode(70, y);
    const OpAmpPins amp = sheet.opAmp({86, y});
    const int feedbackRight = amp.out.x() + 10;
    const int resistorRow = y - 24;
    const int capacitorRow = y - 50;
    const int outY = amp.out.y();

    sheet.terminal(input);
    sheet.caption(QStringLiteral("Input"), {input.x() - 3, input.y() + 3}, Place::BelowRight, true);
    const QRect inputBody = sheet.part(Part::Resistor, {input.x() + 3, y}, minusNode);
    const auto& buffer = crossover::SchematicBuffer;
    sheet.name(partName(crossover::InputResistorName), inputBody,
               sheet.caption(drawnResistance(buffer.rin), {(input.x() + minusNode.x()) / 2, y - 3},
                             Place::Above));
    sheet.wire({minusNode, amp.minus});
    sheet.junction(minusNode);

    const QPoint groundAt(amp.plus.x() - 8, amp.plus.y() + 10);
    sheet.wire({amp.plus, {groundAt.x(), amp.plus.y()}, groundAt});
    sheet.ground(groundAt);

    // The feedback pair between the minus node and the output.
    sheet.wire({minusNode, {minusNode.x(), capacitorRow}});
    sheet.wire({{feedbackRight, outY}, {feedbackRight, capacitorRow}});
    const QRect feedbackResistor =
        sheet.part(Part::Resistor, {minusNode.x(), resistorRow}, {feedbackRight, resistorRow});
    const QRect feedbackCapacitor =
        sheet.part(Part::Capacitor, {minusNode.x(), capacitorRow}, {feedbackRight, capacitorRow});
    const int feedbackMid = (minusNode.x() + feedbackRight) / 2;
    sheet.name(
        partName(crossover::FeedbackResistorName), feedbackResistor,
        sheet.caption(drawnResistance(buffer.rf), {feedbackMid, resistorRow - 3}, Place::Above));
    sheet.name(
        partName(crossover::FeedbackCapacitorName), feedbackCapacitor,
        sheet.caption(drawnCapacitance(buffer.cf), {feedbackMid, capacitorRow - 6}, Place::Above));
    sheet.junction({minusNode.x(), resistorRow});
    sheet.junction({feedbackRight, resistorRow});

    // Out through the series resistor, up and over to the High branch.
    const QPoint branch(feedbackRight + 16, outY);
    const QPoint seriesEnd(branch.x() + 44, outY);
    sheet.wire({amp.out, branch});
    sheet.junction({feedbackRight, outY});
    const QRect seriesBody = sheet.part(Part::Resistor, branch, seriesEnd);
    sheet.name(partName(crossover::SeriesResistorName), seriesBody,
               sheet.caption(drawnResistance(buffer.rs),
                             {(branch.x() + seriesEnd.x()) / 2, outY - 3}, Place::Above));
    sheet.wire({seriesEnd,
                {seriesEnd.x(), overRow},
                {feedColumn, overRow},
                {feedColumn, highIn.y()},
                highIn});
    sheet.junction(branch);
    return branch;
}

void drawCircuit(Sheet& sheet) {
    // High branch.
    const QPoint highIn(cellStart, highRow);
    output(sheet,
           cellPair(sheet, highPassCell, highIn, {"C1", "C1", "Ra1", "Rb1"},
                    {"C1", "C1", "Rc1", "Rd1"}),
           QStringLiteral("Output High"), Underline::Yes);

    // The buffer, and its direct line down the left edge to the Mid and Low branches.
    const QPoint direct = inputBuffer(sheet, highIn);
    const int turn = bufferRow + 40;
    sheet.wire(
        {direct, {direct.x(), turn}, {leftEdge, turn}, {leftEdge, lowRow}, {cellStart, lowRow}});
    sheet.wire({{leftEdge, midLowRow}, {cellStart, midLowRow}});
    sheet.junction({leftEdge, midLowRow});

    // Mid branch: the low-pass part, then down the right edge and back to the high-pass part.
    const QPoint midLowOut = cellPair(sheet, lowPassCell, {cellStart, midLowRow},
                                      {"R1", "R1", "Ca1", "Cb1"}, {"R1", "R1", "Cc1", "Cd1"});
    sheet.wire({midLowOut,
                {rightEdge, midLowRow},
                {rightEdge, midFeedRow},
                {feedColumn, midFeedRow},
                {feedColumn, midHighRow},
                {cellStart, midHighRow}});
    output(sheet,
           cellPair(sheet, highPassCell, {cellStart, midHighRow}, {"C2", "C2", "Ra2", "Rb2"},
                    {"C2", "C2", "Rc2", "Rd2"}),
           QStringLiteral("Output Mid"), Underline::No);

    // Low branch.
    output(sheet,
           cellPair(sheet, lowPassCell, {cellStart, lowRow}, {"R2", "R2", "Ca2", "Cb2"},
                    {"R2", "R2", "Cc2", "Cd2"}),
           QStringLiteral("Output Low"), Underline::No);
}

} // namespace

QSize schematicPixels(qreal scale) {
    return {qCeil(schematicSize.width() * scale), qCeil(schematicSize.height() * scale)};
}

Schematic drawSchematic(qreal scale) {
    QImage canvas(schematicPixels(scale), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);

    QPainter painter(&canvas);
    painter.scale(scale, scale);
    Sheet sheet(painter, schematicSize, sheetFont());
    drawCircuit(sheet);
    painter.end();

    return {canvas, sheet.parts(), sheet.overlaps()};
}

QImage toGreyPalette(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage grey(source.size(), QImage::Format_Indexed8);
    QList<QRgb> palette;
    palette.reserve(256);
    for (int n = 0; n < 256; ++n) {
        palette.append(qRgb(n, n, n));
    }
    grey.setColorTable(palette);
    grey.setDotsPerMeterX(source.dotsPerMeterX());
    grey.setDotsPerMeterY(source.dotsPerMeterY());
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            out[x] = static_cast<uchar>(qGray(in[x]));
        }
    }
    return grey;
}

} // namespace pellix::draw
