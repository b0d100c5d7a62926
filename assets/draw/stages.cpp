#include "stages.h"

#include "sheet.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace pellix::draw {
namespace {

// A stage, measured from the point where its signal comes in.
constexpr int inputSpan = 96;     // the input resistor, from the stage's input to the minus node
constexpr int minusLead = 16;     // from the minus node to the triangle
constexpr int feedbackRise = 28;  // from the minus input up to the feedback resistor
constexpr int feedbackReach = 10; // from the tip to the feedback's column
constexpr int outputLead = 14;    // from the feedback's column on to the next stage
constexpr int plusDrop = 40;      // the all-pass stage: from the signal line down to Rt
constexpr int plusGap = 10;       // and from Rt's end across to the plus input
constexpr int capacitorDrop = 30; // Ct, from Rt's end down to ground
constexpr int groundStub = 10;    // the level stage: from the plus input down to ground
constexpr int groundDepth = 8;    // the ground symbol's bars
constexpr int stageWidth = inputSpan + minusLead + Sheet::opAmpWidth + feedbackReach + outputLead;
// Every stage's output sits this far below its input: the triangle's tip is between its inputs.
constexpr int stageDrop = Sheet::opAmpInputSpacing / 2;
constexpr int captionHeight = 14; // the ink of a caption, with room
constexpr int margin = 10;        // round the drawing
constexpr int terminalLead = 20;  // from the last stage to the output terminal
constexpr int topRoom = feedbackRise + 2 * Sheet::captionGap + captionHeight + margin;

int captionWidth(const QString& text, bool underline = false) {
    QFont font = sheetFont();
    font.setUnderline(underline);
    return qCeil(QFontMetricsF(font).tightBoundingRect(text).width());
}

using crossover::StageDrawing;
using crossover::StageFigure;

QString caption(const StageDrawing& stage, std::size_t part) {
    return part < stage.captions.size() ? QString::fromStdString(stage.captions[part]) : QString();
}

// Where the first stage starts: after room for the input's caption under its line when the first
// stage is an all-pass one, whose line down to Rt would cross it.
int firstStageX(const StageCaptions& captions) {
    const bool crossed =
        !captions.stages.empty() && captions.stages.front().figure == StageFigure::AllPass;
    return margin + Sheet::captionGap + (crossed ? captionWidth(captions.input, true) + margin : 0);
}

// The feedback resistor from the minus node up and over to the output's column; returns the tip.
QPoint feedback(Sheet& sheet, QPoint minusNode, const OpAmpPins& amp, const QString& caption) {
    const int row = minusNode.y() - feedbackRise;
    const int column = amp.out.x() + feedbackReach;
    sheet.wire({minusNode, {minusNode.x(), row}});
    sheet.wire({{column, amp.out.y()}, {column, row}});
    sheet.part(Part::Resistor, {minusNode.x(), row}, {column, row});
    sheet.caption(caption, {(minusNode.x() + column) / 2, row - Sheet::resistorWidth / 2},
                  Place::Above);
    sheet.junction(minusNode);
    sheet.junction({column, amp.out.y()});
    const QPoint out(column + outputLead, amp.out.y());
    sheet.wire({amp.out, out});
    return out;
}

// The input resistor to the minus node and the amplifier after it.
OpAmpPins inputAndAmplifier(Sheet& sheet, QPoint in, const QString& caption, QPoint& minusNode) {
    minusNode = {in.x() + inputSpan, in.y()};
    sheet.part(Part::Resistor, in, minusNode);
    sheet.caption(caption, {(in.x() + minusNode.x()) / 2, in.y() - Sheet::resistorWidth / 2},
                  Place::Above);
    const OpAmpPins amp = sheet.opAmp({minusNode.x() + minusLead, in.y()});
    sheet.wire({minusNode, amp.minus});
    return amp;
}

// The level stage's captions: Rg, Rf.
QPoint levelStage(Sheet& sheet, QPoint in, const StageDrawing& captions) {
    QPoint minusNode;
    const OpAmpPins amp = inputAndAmplifier(sheet, in, caption(captions, 0), minusNode);
    const QPoint groundAt(amp.plus.x() - minusLead / 2, amp.plus.y() + groundStub);
    sheet.wire({amp.plus, {groundAt.x(), amp.plus.y()}, groundAt});
    sheet.ground(groundAt);
    return feedback(sheet, minusNode, amp, caption(captions, 1));
}

// The all-pass stage's captions: Rp, Rq, Rt, Ct.
QPoint allPassStage(Sheet& sheet, QPoint in, const StageDrawing& captions) {
    QPoint minusNode;
    const OpAmpPins amp = inputAndAmplifier(sheet, in, caption(captions, 0), minusNode);
    const int rtRow = in.y() + plusDrop;
    const QPoint plusNode(amp.plus.x() - plusGap, rtRow);
    sheet.junction(in);
    sheet.wire({in, {in.x(), rtRow}});
    sheet.part(Part::Resistor, {in.x(), rtRow}, plusNode);
    sheet.caption(caption(captions, 2),
                  {(in.x() + plusNode.x()) / 2, rtRow - Sheet::resistorWidth / 2}, Place::Above);
    sheet.wire({plusNode, {plusNode.x(), amp.plus.y()}, amp.plus});
    sheet.junction(plusNode);
    const QPoint groundAt(plusNode.x(), rtRow + capacitorDrop);
    sheet.part(Part::Capacitor, plusNode, groundAt);
    sheet.ground(groundAt);
    sheet.caption(caption(captions, 3),
                  {plusNode.x() + Sheet::capacitorPlate / 2, rtRow + capacitorDrop / 2},
                  Place::Right);
    if (captions.count > 1) {
        sheet.caption(QStringLiteral("\u00d7%1").arg(static_cast<qulonglong>(captions.count)),
                      {amp.out.x() - Sheet::opAmpWidth / 2, amp.out.y() + Sheet::opAmpHeight / 2},
                      Place::Below);
    }
    return feedback(sheet, minusNode, amp, caption(captions, 1));
}

// Draws a stage's figure from where its signal comes in; returns where its output leaves.
QPoint stage(Sheet& sheet, QPoint in, const StageDrawing& captions) {
    switch (captions.figure) {
    case StageFigure::Level:
        return levelStage(sheet, in, captions);
    case StageFigure::AllPass:
        return allPassStage(sheet, in, captions);
    }
    return in;
}

// How far below the signal line entering it a stage's figure reaches.
int depth(const StageDrawing& captions) {
    switch (captions.figure) {
    case StageFigure::Level:
        return Sheet::opAmpInputSpacing + groundStub + groundDepth;
    case StageFigure::AllPass:
        return plusDrop + capacitorDrop + groundDepth;
    }
    return 0;
}

} // namespace

QSize stagesSize(const StageCaptions& captions) {
    if (captions.stages.empty()) {
        return {0, 0}; // a size a widget can be fixed to, unlike QSize()'s -1 by -1
    }
    const auto stages = static_cast<int>(captions.stages.size());
    const int width = firstStageX(captions) + stages * stageWidth + terminalLead +
                      Sheet::captionGap + captionWidth(captions.output, true) + margin;
    // Each stage's output sits lower than its input.
    int bottom = 0;
    int drop = 0;
    for (const StageDrawing& stage : captions.stages) {
        bottom = std::max(bottom, drop + depth(stage));
        drop += stageDrop;
    }
    return {width, topRoom + std::max(bottom, captionHeight + Sheet::captionGap) + margin};
}

StagesDrawing drawStages(const StageCaptions& captions, qreal scale) {
    const QSize size = stagesSize(captions);
    if (size.isEmpty()) {
        return {};
    }
    QImage canvas(qCeil(size.width() * scale), qCeil(size.height() * scale),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    Sheet sheet(painter, size, sheetFont());

    const QPoint input(margin, topRoom);
    sheet.terminal(input);
    sheet.caption(captions.input, {input.x() - Sheet::captionGap, input.y() + Sheet::captionGap},
                  Place::BelowRight, true);
    QPoint at(firstStageX(captions), input.y());
    if (at.x() > input.x() + Sheet::captionGap) {
        sheet.wire({{input.x() + Sheet::captionGap, input.y()}, at});
    }
    for (const StageDrawing& drawn : captions.stages) {
        at = stage(sheet, at, drawn);
    }
    const QPoint output(at.x() + terminalLead, at.y());
    sheet.wire({at, {output.x() - Sheet::captionGap, output.y()}});
    sheet.terminal(output);
    sheet.caption(captions.output, output + QPoint(Sheet::captionGap, 0), Place::Right, true);
    painter.end();
    return {canvas, sheet.overlaps()};
}

} // namespace pellix::draw
