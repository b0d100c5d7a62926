// Draws the response plot's scene: grid, tolerance band, curves, labels, legend and cursor.
#pragma once

#include "ui/plot/plot_scene.h"
#include "ui/plot/response_plot.h"

#include <QPainter>
#include <cstddef>
#include <optional>

namespace pellix::plot {

// Draws the scene of the data, the lower plot showing the group delay or the phase; with a
// cursor, its line and the values it marks.
void paintScene(QPainter& painter, const Scene& scene, const PlotData& data, bool groupDelay,
                std::optional<std::size_t> cursor);

// The two layers paintScene draws, one over the other. The fixed layer (grid, axis labels,
// legend) depends on the scene alone, not on the curves' values, and may be kept between paints.
void paintFixedLayer(QPainter& painter, const Scene& scene, const PlotData& data, bool groupDelay);
void paintCurves(QPainter& painter, const Scene& scene, const PlotData& data, bool groupDelay,
                 std::optional<std::size_t> cursor);

} // namespace pellix::plot
