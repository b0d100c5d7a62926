// One way's output stages as a small drawing in the schematic's style: the inverting level stage
// and one first-order all-pass stage (a way's further all-pass stages are the same), each part
// captioned with its name and value.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace pellix::draw {

// Rg from the stage's input to the minus input, Rf back from the output.
struct LevelStageCaptions {
    QString rg;
    QString rf;
};

// Rp from the stage's input to the minus input, Rq back from the output, Rt from the input to the
// plus input and Ct from there to ground; count such stages in series.
struct AllPassStageCaptions {
    QString rp;
    QString rq;
    QString rt;
    QString ct;
    int count = 1;
};

struct StageCaptions {
    QString input;  // where the stages take the way's signal: "Output High"
    QString output; // what leaves them: "High"
    std::optional<LevelStageCaptions> level;
    std::optional<AllPassStageCaptions> allPass;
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
