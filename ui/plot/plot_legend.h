// The legend above the response plot: a key for each curve's colour, and for what solid, dashed
// and shaded stand for.
#pragma once

#include "ui/plot/response_plot.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <vector>

namespace pellix::plot {

struct Scene;

// A key of the legend: a curve's colour, or what solid, dashed, shaded and the extended curves'
// dashes stand for.
struct LegendEntry {
    enum class Key { Curve, Solid, Dashed, Extended, Shade };
    Key key;
    QColor colour;
    QString text;
    QPointF at{}; // the swatch's left end, on the text's middle line
};

// The entries for the curves present, in the scene's colours, and for the kinds of line shown;
// with the group delay shown, how it was read when it was smoothed.
[[nodiscard]] std::vector<LegendEntry> legendFor(const PlotData& data, const Scene& scene,
                                                 bool groupDelay, const QLocale& locale);

// Places the legend's entries in lines from the top left of the width given, the curves first,
// then the keys to the kinds of line; returns its height.
double placeLegend(std::vector<LegendEntry>& entries, QPointF topLeft, double width,
                   const QFontMetricsF& metrics);

// Draws placed entries, their texts in the colour given.
void paintLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const QColor& text,
                 const QFontMetricsF& metrics);

} // namespace pellix::plot
