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

} // namespace pellix::plot
