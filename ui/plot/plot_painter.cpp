#include "ui/plot/plot_painter.h"

#include "ui/look/focus_ring.h"
#include "ui/notes/figure_text.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QLocale>
#include <QPen>
#include <QPolygonF>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pellix::plot {
namespace {

// A wrapped phase curve is drawn once per turn it spans, up to this many times.
constexpr double MostTurnsDrawn = 64.0;

constexpr double GridWidth = 1.0;
constexpr double CursorWidth = 1.0;
constexpr double MarkerRadius = 3.0;
constexpr double MarkerOutline = 1.0;
constexpr double DesignMarkOpacity = 0.6;
constexpr double EmptyTextShare = 0.8; // of the plots' width, at most

// Distances in font heights.
constexpr double TagPaddingEms = 0.25;
constexpr double EmptyPaddingEms = 0.75;

// A curve's visible segments: where it rests on measured data (or none) and where on extended data.
struct Segments {
    QList<QLineF> measured;
    QList<QLineF> extended;
};

class ScenePainter {
  public:
    ScenePainter(QPainter& onto, const Scene& drawn, const PlotData& of, bool delay)
        : painter(onto), scene(drawn), data(of), groupDelay(delay), metrics(onto.font()),
          em(metrics.height()) {}

    // The grid, the labels around the plots and the legend above them: nothing of it lies where
    // the curves go, so it may be drawn before them, or once and kept.
    void paintFixed() {
        painter.setRenderHint(QPainter::Antialiasing, false);
        grid(scene.upper, scene.levelAxis);
        grid(scene.lower, scene.lowerAxis);
        painter.setRenderHint(QPainter::Antialiasing);
        labels();
        paintLegend(painter, scene.legend, scene.text, metrics);
    }

    void paintCurves(std::optional<std::size_t> cursor) {
        // The upper and the lower plot share their left edge and width.
        xs = xsAt(scene.upper, data.frequencies);
        painter.setRenderHint(QPainter::Antialiasing);
        band();
        designMarks();
        levelCurves();
        lowerCurves();
        if (cursor && *cursor < data.frequencies.size()) {
            cursorLine(*cursor);
        }
        if (!hasCurve(data) && !data.emptyText.isEmpty()) {
            emptyText();
        }
    }

  private:
    // Grid lines are filled as rectangles, all of a kind at once: the raster engine fills
    // rectangles along the pixels much faster than it strokes lines. Each is a whole number of
    // device pixels wide, at a device pixel's edge, so that all look alike at any pixel ratio.
    void grid(const QRectF& area, const Axis& axis) {
        const double ratio = painter.device()->devicePixelRatioF();
        const double thickness = std::max(1.0, std::round(GridWidth * ratio)) / ratio;
        const auto edge = [ratio, thickness](double middle) {
            return std::round((middle - thickness / 2) * ratio) / ratio;
        };
        QList<QRectF> major;
        QList<QRectF> minor;
        const auto across = [&](QList<QRectF>& lines, double y) {
            lines << QRectF(area.left(), edge(y), area.width(), thickness);
        };
        const auto upright = [&](QList<QRectF>& lines, double x) {
            lines << QRectF(edge(x), area.top(), thickness, area.height());
        };
        forEachStep(axis, axis.grid, [&](double value) {
            const double labelSteps = (value - axis.low) / axis.labels;
            const bool labelled =
                std::abs(labelSteps - std::round(labelSteps)) * axis.labels < axis.grid / 2;
            across(labelled ? major : minor, yAt(area, axis, value));
        });
        forEachFrequencyLine([&](double hertz, bool labelled) {
            upright(labelled ? major : minor, xAt(area, hertz));
        });
        // The frame.
        upright(major, area.left());
        upright(major, area.right());
        across(major, area.top());
        across(major, area.bottom());
        painter.setPen(Qt::NoPen);
        painter.setBrush(scene.minorGrid);
        painter.drawRects(minor);
        painter.setBrush(scene.grid);
        painter.drawRects(major);
    }

    void band() {
        const std::size_t count =
            std::min({data.frequencies.size(), data.bandLow.size(), data.bandHigh.size()});
        if (count < 2) {
            return;
        }
        // Each stretch where both edges are known is one polygon: the upper edge out, the lower
        // one back. Its faint edges need no antialiasing, which would take about a third of the
        // whole paint.
        painter.save();
        painter.setClipRect(scene.upper);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scene.bandColour());
        QPolygonF shape;
        const auto flush = [&](std::size_t end) {
            const std::size_t start = end - static_cast<std::size_t>(shape.size());
            for (std::size_t i = end; i-- > start;) {
                shape << QPointF(xs[i], yAt(scene.upper, scene.levelAxis, data.bandLow[i]));
            }
            painter.drawPolygon(shape);
            shape.clear();
        };
        for (std::size_t i = 0; i < count; ++i) {
            if (std::isnan(data.bandLow[i]) || std::isnan(data.bandHigh[i])) {
                if (!shape.isEmpty()) {
                    flush(i);
                }
                continue;
            }
            shape << QPointF(xs[i], yAt(scene.upper, scene.levelAxis, data.bandHigh[i]));
        }
        if (!shape.isEmpty()) {
            flush(count);
        }
        painter.restore();
    }

    void designMarks() {
        QColor colour = scene.text;
        colour.setAlphaF(static_cast<float>(DesignMarkOpacity));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour, GridWidth, Qt::DotLine));
        for (const double hertz : data.designFrequencies) {
            if (hertz >= LowestFrequency && hertz <= HighestFrequency) {
                for (const QRectF* area : {&scene.upper, &scene.lower}) {
                    const double x = xAt(*area, hertz);
                    painter.drawLine(QPointF(x, area->top()), QPointF(x, area->bottom()));
                }
            }
        }
        painter.setRenderHint(QPainter::Antialiasing);
    }

    // Drawn as separate segments with square caps, which overlap where they meet: the raster
    // engine draws such segments much faster than the same line as one path with joins, and
    // between the close points of a smooth curve the two look alike. One call carries the
    // dashes on from one segment to the next.
    void stroke(const QList<QLineF>& segments, const QColor& colour, bool ideal) {
        painter.setPen(QPen(colour, ideal ? IdealWidth : ChosenWidth,
                            ideal ? Qt::DashLine : Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(segments);
    }

    // A curve's segments, those on extended data in the extended curves' dashes over a line of
    // the background's colour, so that its gaps show where other curves run along it (an
    // extended way and the sum it makes, the ideal sum's dashes).
    void stroke(const Segments& segments, const QColor& colour, bool ideal) {
        stroke(segments.measured, colour, ideal);
        if (!segments.extended.isEmpty()) {
            painter.setPen(QPen(scene.base, ChosenWidth, Qt::SolidLine, Qt::FlatCap));
            drawJoined(segments.extended);
            painter.setPen(extendedPen(colour));
            drawJoined(segments.extended);
        }
    }

    // Segments that meet end to end drawn as one line, so that its dashes run on along it rather
    // than start again on every segment (shorter than a dash where the curve is flat).
    void drawJoined(const QList<QLineF>& segments) {
        QPolygonF line;
        for (const QLineF& segment : segments) {
            if (!line.isEmpty() && line.back() != segment.p1()) {
                painter.drawPolyline(line);
                line.clear();
            }
            if (line.isEmpty()) {
                line << segment.p1();
            }
            line << segment.p2();
        }
        if (!line.isEmpty()) {
            painter.drawPolyline(line);
        }
    }

    // Where a curve is drawn in the extended curves' dashes: nowhere for an ideal curve, which is
    // dashed throughout.
    static const std::vector<bool>& extendedPoints(const PlotCurve& curve, bool ideal) {
        static const std::vector<bool> nowhere;
        return ideal ? nowhere : curve.extended;
    }

    void levelCurve(const PlotCurve& curve, std::size_t slot, bool ideal) {
        Segments segments;
        const auto points = linePoints(xs, curve.level, scene.upper, scene.levelAxis);
        addVisibleSegments(segments.measured, segments.extended, points,
                           extendedPoints(curve, ideal), scene.upper.top(), scene.upper.bottom());
        stroke(segments, scene.colour(slot), ideal);
    }

    void levelCurves() {
        for (std::size_t i = 0; i < data.ideal.size(); ++i) {
            levelCurve(data.ideal[i], scene.idealSlots[i], true);
        }
        for (std::size_t i = 0; i < data.chosen.size(); ++i) {
            levelCurve(data.chosen[i], i, false);
        }
    }

    // The phase wrapped into its axis: the curve once per turn it is shifted by, each copy cut
    // to the plot.
    void phaseCurve(const PlotCurve& curve, const QColor& colour, bool ideal) {
        const auto [lowest, highest] = finiteRange(curve.phase);
        if (lowest > highest) {
            return;
        }
        const double firstTurn = std::ceil((PhaseAxis.low - highest) / FullTurn);
        const double lastTurn =
            std::min(std::floor((PhaseAxis.high - lowest) / FullTurn), firstTurn + MostTurnsDrawn);
        Segments segments;
        for (double turn = firstTurn; turn <= lastTurn; ++turn) {
            const auto points =
                linePoints(xs, curve.phase, scene.lower, PhaseAxis, 1.0, turn * FullTurn);
            addVisibleSegments(segments.measured, segments.extended, points,
                               extendedPoints(curve, ideal), scene.lower.top(),
                               scene.lower.bottom());
        }
        stroke(segments, colour, ideal);
    }

    // The sum's group delay, which rests on extended data where the sum does.
    void lowerCurves() {
        if (groupDelay) {
            Segments segments;
            const auto points = linePoints(xs, data.groupDelay, scene.lower, scene.lowerAxis,
                                           MillisecondsPerSecond);
            const PlotCurve none;
            addVisibleSegments(
                segments.measured, segments.extended, points,
                extendedPoints(data.chosen.empty() ? none : data.chosen.back(), false),
                scene.lower.top(), scene.lower.bottom());
            stroke(segments, scene.colour(scene.sumSlot), false);
            return;
        }
        const bool ideal = !anyPresent(data.chosen);
        const auto& curves = leadingCurves(data);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (present(curves[i])) {
                phaseCurve(curves[i], scene.colour(ideal ? scene.idealSlots[i] : i), ideal);
            }
        }
    }

    void marker(QPointF at, const QRectF& area, const QColor& colour) {
        if (finite(at) && area.contains(at)) {
            painter.setPen(QPen(scene.base, MarkerOutline));
            painter.setBrush(colour);
            painter.drawEllipse(at, MarkerRadius, MarkerRadius);
        }
    }

    void cursorLine(std::size_t point) {
        const double hertz = data.frequencies[point];
        painter.setPen(QPen(scene.text, CursorWidth));
        for (const QRectF* area : {&scene.upper, &scene.lower}) {
            const double x = xAt(*area, hertz);
            painter.drawLine(QPointF(x, area->top()), QPointF(x, area->bottom()));
        }
        const bool ideal = !anyPresent(data.chosen);
        const auto& curves = leadingCurves(data);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const QColor colour = scene.colour(ideal ? scene.idealSlots[i] : i);
            const double x = xAt(scene.upper, hertz);
            if (point < curves[i].level.size()) {
                marker(QPointF(x, yAt(scene.upper, scene.levelAxis, curves[i].level[point])),
                       scene.upper, colour);
            }
            if (!groupDelay && point < curves[i].phase.size()) {
                const double wrapped = std::remainder(curves[i].phase[point], FullTurn);
                marker(QPointF(x, yAt(scene.lower, PhaseAxis, wrapped)), scene.lower, colour);
            }
        }
        if (groupDelay && point < data.groupDelay.size()) {
            const double delay = data.groupDelay[point] * MillisecondsPerSecond;
            marker(QPointF(xAt(scene.lower, hertz), yAt(scene.lower, scene.lowerAxis, delay)),
                   scene.lower, scene.colour(scene.sumSlot));
        }
        frequencyTag(hertz);
    }

    // The cursor's frequency in a box at the top of the upper plot, on the side with room.
    void frequencyTag(double hertz) {
        const QString text = frequencyText(hertz, QLocale());
        const double padding = em * TagPaddingEms;
        const QSizeF box(metrics.horizontalAdvance(text) + 2 * padding, em);
        const double x = xAt(scene.upper, hertz);
        const double left = x + box.width() + padding <= scene.upper.right()
                                ? x + padding
                                : x - padding - box.width();
        const QRectF area(QPointF(left, scene.upper.top() + padding), box);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(scene.text, CursorWidth));
        painter.setBrush(scene.base);
        painter.drawRect(area);
        painter.drawText(area, Qt::AlignCenter, text);
        painter.setRenderHint(QPainter::Antialiasing);
    }

    void labels() {
        const QLocale locale;
        painter.setPen(scene.text);
        const double gap = em * GapEms;
        const auto axisLabels = [&](const QRectF& area, const Axis& axis, const QString& title) {
            forEachStep(axis, axis.labels, [&](double value) {
                const QString text = axisLabel(axis, value, locale);
                const double y = yAt(area, axis, value);
                const QRectF box(0, y - em / 2, area.left() - gap, em);
                painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            });
            // The title reads upwards, left of the labels.
            painter.save();
            painter.translate(FocusRing.width() + gap, area.bottom());
            painter.rotate(-HalfTurn / 2);
            const QRectF titleBox(0, 0, area.height(), em);
            painter.drawText(titleBox, Qt::AlignCenter,
                             metrics.elidedText(title, Qt::ElideRight, area.height()));
            painter.restore();
        };
        axisLabels(scene.upper, scene.levelAxis, data.levelTitle);
        axisLabels(scene.lower, scene.lowerAxis,
                   groupDelay ? QStringLiteral("Delay (ms)") : QStringLiteral("Phase (\u00b0)"));

        const double labelTop = scene.lower.bottom() + gap / 2;
        forEachFrequencyLine([&](double hertz, bool labelled) {
            if (labelled) {
                const double x = xAt(scene.lower, hertz);
                const QRectF box(x - em * 2, labelTop, em * 4, em);
                painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                                 frequencyLabel(hertz, locale));
            }
        });
        painter.drawText(QRectF(scene.lower.left(), labelTop, scene.lower.width(), em),
                         Qt::AlignRight | Qt::AlignTop, QStringLiteral("Hz"));
    }

    void emptyText() {
        const QRectF plots = scene.upper.united(scene.lower);
        const double padding = em * EmptyPaddingEms;
        const QRectF room(0, 0, plots.width() * EmptyTextShare, plots.height());
        QRectF needed =
            metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, data.emptyText);
        needed.moveCenter(plots.center());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(scene.grid, GridWidth));
        painter.setBrush(scene.base);
        painter.drawRect(needed.adjusted(-padding, -padding, padding, padding));
        painter.setPen(scene.text);
        painter.drawText(needed, Qt::AlignCenter | Qt::TextWordWrap, data.emptyText);
    }

    QPainter& painter;
    const Scene& scene;
    const PlotData& data;
    bool groupDelay;
    QFontMetricsF metrics;
    double em;
    std::vector<double> xs; // the grid's, while the curves are painted
};

} // namespace

void paintScene(QPainter& painter, const Scene& scene, const PlotData& data, bool groupDelay,
                std::optional<std::size_t> cursor) {
    ScenePainter scenePainter(painter, scene, data, groupDelay);
    scenePainter.paintFixed();
    scenePainter.paintCurves(cursor);
}

void paintFixedLayer(QPainter& painter, const Scene& scene, const PlotData& data, bool groupDelay) {
    ScenePainter(painter, scene, data, groupDelay).paintFixed();
}

void paintCurves(QPainter& painter, const Scene& scene, const PlotData& data, bool groupDelay,
                 std::optional<std::size_t> cursor) {
    ScenePainter(painter, scene, data, groupDelay).paintCurves(cursor);
}

} // namespace pellix::plot
