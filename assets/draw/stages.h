// One way's output stages as a small drawing in the schematic's style: each stage's figure in
// turn (the inverting level stage; one first-order all-pass stage for a way's alike all-pass
// stages), each part captioned with its name and value.
#pragma once

#include "calc/stages/stage.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace pellix::draw {

// What the drawing writes: where the stages take the way's signal ("Output High"), what leaves
// them ("High"), and each stage in the order the signal meets them, its captions in its figure's
// order: the level stage's Rg (from the stage's input to the minus input) and Rf (back from the
// output); the all-pass stage's Rp (from the input to the minus input), Rq (back from the
// output), Rt (from the input to the plus input) and Ct (from there to ground), with the count of
// such stages in series.
struct StageCaptions {
    QString input;
    QString output;
    std::vector<crossover::StageDrawing> stages;
};

// The drawing's size at 1x, in pixels; nothing to draw without stages gives an empty size.
[[nodiscard]] QSize stagesSize(const StageCaptions& captions);

struct StagesDrawing {
    QImage picture; // black on white
    // Captions that would touch another mark or leave the picture; empty when the layout is clean.
    QStringList crowding;
};

// The drawing at a scale (a screen's device pixel ratio), in the schematic's font.
[[nodiscard]] StagesDrawing drawStages(const StageCaptions& captions, qreal scale);

} // namespace pellix::draw
