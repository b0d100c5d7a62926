// Where the parts of the response plot go in a widget of some size, and in which colours.
#pragma once

#include "ui/plot/plot_legend.h"
#include "ui/plot/plot_scale.h"
#include "ui/plot/response_plot.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstddef>
#include <vector>

namespace pellix::plot {

// Distances in font heights.
inline constexpr double GapEms = 0.5;

inline constexpr double ChosenWidth = 2.0;
inline constexpr double IdealWidth = 1.25;

// A chosen curve where it rests on a driver's data extended past their ends: as wide as the rest
// of it, in long dashes with wide gaps, unlike the thin, close dashes of the ideal values.
[[nodiscard]] QPen extendedPen(const QColor& colour);

[[nodiscard]] bool present(const PlotCurve& curve);
[[nodiscard]] bool anyPresent(const std::vector<PlotCurve>& curves);
[[nodiscard]] bool hasCurve(const PlotData& data);

// The curves the readout and the lower plot speak of: the chosen ones, or the ideal ones while
// no part is chosen.
[[nodiscard]] const std::vector<PlotCurve>& leadingCurves(const PlotData& data);

// Where everything goes in a widget of some size.
struct Scene {
    QRectF upper;
    QRectF lower;
    Axis levelAxis;
    Axis lowerAxis;
    std::vector<LegendEntry> legend;
    QColor base;
    QColor text;
    QColor grid;
    QColor minorGrid;
    const ColourSet* colours;
    std::vector<std::size_t> idealSlots;
    std::size_t sumSlot;

    [[nodiscard]] QColor colour(std::size_t slot) const {
        return (*colours)[slot % colours->size()];
    }
    [[nodiscard]] QColor bandColour() const;
    [[nodiscard]] bool inPlots(QPointF point) const {
        return point.x() >= upper.left() && point.x() <= upper.right() &&
               point.y() >= upper.top() && point.y() <= lower.bottom();
    }
};

// A level axis as tall as the fixed one whose top is the first label line above the highest level
// drawn (curves and band).
[[nodiscard]] Axis levelAxisFor(const PlotData& data);

[[nodiscard]] Scene sceneFor(const PlotData& data, bool groupDelay, QSizeF size, const QFont& font,
                             const QPalette& palette);

} // namespace pellix::plot
