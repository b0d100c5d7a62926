/*
 * A widget that shows a PlotData and a cursor, which is an index into its frequency grid moved by
 * the pointer or the keys. Each paint, pointer move and pointAt call rebuilds the scene from the
 * data, size, font and palette. Painting reuses a cached pixmap of the grid, labels and legend
 * until something in its key changes, then draws the curves and cursor over it. Changes of the
 * data, of the lower plot's mode and of the cursor all end in refreshReadout, which emits
 * readoutChanged only when the text differs. toImage paints the same scene without the cursor or
 * the focus ring.
 */
#include "ui/plot/response_plot.h"

#include "ui/look/focus_ring.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/keyboard.h"
#include "ui/plot/plot_painter.h"
#include "ui/plot/plot_scale.h"
#include "ui/plot/plot_scene.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pellix {
namespace {

constexpr QSize MinimumSize{480, 360};
constexpr QSize PreferredSize{720, 480};

void paintFocusRing(QPainter& painter, const QRectF& area) {
    // Antialiasing stays off for the rest of this painter, which is why the ring is painted last.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto ring = [&painter](const QRectF& outside, double width, const QColor& colour) {
        QPainterPath band;
        band.addRect(outside);
        // A painter path fills by the odd-even rule by default, so the inset rectangle cuts a hole
        // and leaves a band of the given width.
        band.addRect(outside.adjusted(width, width, -width, -width));
        painter.fillPath(band, colour);
    };
    const double outer = FocusRing.outerWidth;
    ring(area, outer, FocusRing.outer);
    ring(area.adjusted(outer, outer, -outer, -outer), FocusRing.innerWidth, FocusRing.inner);
}

} // namespace

QColor curveColour(std::size_t index, const QColor& background) {
    const plot::ColourSet& colours = plot::coloursOn(background);
    // Indices past the set's size wrap around, as they do in Scene::colour.
    return colours[index % colours.size()];
}

ResponsePlot::ResponsePlot(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The pointer's moves arrive without a button held, so the cursor can follow it.
    setMouseTracking(true);
    // Each paint covers the whole widget with the fixed layer, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ResponsePlot::setData(PlotData data) {
    // The cursor stays at its frequency, as near as the new grid allows.
    const std::optional<double> hertz =
        cursorIndex ? std::optional(shown.frequencies[*cursorIndex]) : std::nullopt;
    shown = std::move(data);
    cursorIndex = hertz ? plot::nearestPoint(shown.frequencies, *hertz) : std::nullopt;
    update();
    // The readout is refreshed even when the index stays the same, since the values at it may have
    // changed.
    refreshReadout();
}

void ResponsePlot::setShowGroupDelay(bool show) {
    if (show == groupDelayShown) {
        return;
    }
    groupDelayShown = show;
    update();
    refreshReadout();
}

QString ResponsePlot::readout() const {
    if (!cursorIndex) {
        return {};
    }
    const std::size_t point = *cursorIndex;
    const QLocale locale;
    QString text = frequencyText(shown.frequencies[point], locale);
    QStringList levels;
    QStringList phases;
    for (const PlotCurve& curve : plot::leadingCurves(shown)) {
        // Only NaN marks a missing level, so an infinite level is still listed, whereas a phase
        // must be finite.
        if (point < curve.level.size() && !std::isnan(curve.level[point])) {
            levels << curve.name + QLatin1Char(' ') + plot::formatLevel(curve.level[point], locale);
        }
        if (point < curve.phase.size() && std::isfinite(curve.phase[point])) {
            phases << curve.name + QLatin1Char(' ') + plot::formatPhase(curve.phase[point], locale);
        }
    }
    if (!levels.isEmpty()) {
        text += QStringLiteral(": ") + levels.join(QStringLiteral(", "));
    }
    if (groupDelayShown) {
        if (point < shown.groupDelay.size() && std::isfinite(shown.groupDelay[point])) {
            // Example: a delay of 0.00123 s reads "1.23 ms" at three significant figures.
            text += QStringLiteral("; group delay ") +
                    plot::significant(shown.groupDelay[point] * plot::MillisecondsPerSecond,
                                      plot::SignificantDigits, plot::GroupDelayDecimals, locale) +
                    QStringLiteral(" ms");
        }
    } else if (!phases.isEmpty()) {
        text += QStringLiteral("; phase ") + phases.join(QStringLiteral(", "));
    }
    return text;
}

QPointF ResponsePlot::pointAt(double hertz, double decibels) const {
    // This builds the same scene as a paint does, so the point matches what is drawn.
    const plot::Scene scene = plot::sceneFor(shown, groupDelayShown, size(), font(), palette());
    return {plot::xAt(scene.upper, hertz), plot::yAt(scene.upper, scene.levelAxis, decibels)};
}

QImage ResponsePlot::toImage(qreal ratio, QSize size) const {
    const QSize logical = size.isEmpty() ? this->size() : size;
    // Example: a 720 by 480 widget at ratio 2 gives a 1440 by 960 image.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(font());
    const plot::Scene scene = plot::sceneFor(shown, groupDelayShown, logical, font(), palette());
    plot::paintScene(painter, scene, shown, groupDelayShown, std::nullopt);
    return image;
}

QSize ResponsePlot::minimumSizeHint() const {
    return MinimumSize;
}

QSize ResponsePlot::sizeHint() const {
    return PreferredSize;
}

void ResponsePlot::paintEvent(QPaintEvent* /*event*/) {
    const plot::Scene scene = plot::sceneFor(shown, groupDelayShown, size(), font(), palette());
    // The legend is left empty here and filled as plain tuples below, so that the key can be
    // compared field by field.
    FixedLayerKey key{
        size(),          devicePixelRatioF(), palette(),        font(),          QLocale().name(),
        groupDelayShown, scene.levelAxis,     shown.levelTitle, scene.lowerAxis, {}};
    for (const plot::LegendEntry& entry : scene.legend) {
        key.legend.emplace_back(static_cast<int>(entry.key), entry.colour.rgba(), entry.text,
                                entry.at);
    }
    // On the first paint the pixmap is null, so the layer is drawn then whatever the key holds.
    if (fixedLayer.isNull() || key != fixedLayerKey) {
        fixedLayer = QPixmap(size() * key.ratio);
        fixedLayer.setDevicePixelRatio(key.ratio);
        fixedLayer.fill(palette().color(QPalette::Base));
        QPainter layer(&fixedLayer);
        layer.setFont(font());
        plot::paintFixedLayer(layer, scene, shown, groupDelayShown);
        fixedLayerKey = std::move(key);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, fixedLayer);
    // The curves and the cursor are drawn fresh on every paint, over the cached layer.
    plot::paintCurves(painter, scene, shown, groupDelayShown, cursorIndex);
    if (hasFocus()) {
        paintFocusRing(painter, rect());
    }
}

void ResponsePlot::keyPressEvent(QKeyEvent* event) {
    // The Menu key and Shift+F10 open the menu; Qt turns only the former into a menu event, and
    // only when nothing took the key.
    if (opensMenu(*event)) {
        // A keyboard has no position, so the menu opens at the widget's centre.
        const QPoint at = rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        QCoreApplication::sendEvent(this, &menuEvent);
        event->accept();
        return;
    }
    const std::size_t count = shown.frequencies.size();
    // With an empty grid the keys go to the base class and the cursor stays as it is.
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The first step lands on the first design frequency, or mid-way along the axis.
    const auto start = [this, count]() -> std::size_t {
        if (!shown.designFrequencies.empty()) {
            // The grid is not empty here, so the nearest point is taken to exist.
            return *plot::nearestPoint(shown.frequencies, shown.designFrequencies.front());
        }
        return count / 2;
    };
    std::size_t target = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        // Without a cursor, the first press lands on the start point instead of stepping. At the
        // first point, Left stays put.
        target = cursorIndex ? (*cursorIndex > 0 ? *cursorIndex - 1 : 0) : start();
        break;
    case Qt::Key_Right:
        target = cursorIndex ? std::min(*cursorIndex + 1, count - 1) : start();
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Marking the cursor as the keys' keeps the pointer leaving the plots from clearing it.
    moveCursor(target, CursorSource::Keys);
}

void ResponsePlot::mouseMoveEvent(QMouseEvent* event) {
    const plot::Scene scene = plot::sceneFor(shown, groupDelayShown, size(), font(), palette());
    const QPointF at = event->position();
    // The plots' area runs from the upper plot's top to the lower plot's bottom, gap included.
    // Both plots share their x positions, so the upper plot maps x to frequency.
    if (scene.inPlots(at)) {
        moveCursor(plot::nearestPoint(shown.frequencies, plot::hertzAt(scene.upper, at.x())),
                   CursorSource::Pointer);
    } else if (cursorSource == CursorSource::Pointer) {
        // Outside the plots only a cursor the pointer placed is cleared.
        moveCursor(std::nullopt, CursorSource::Pointer);
    }
    QWidget::mouseMoveEvent(event);
}

void ResponsePlot::leaveEvent(QEvent* event) {
    if (cursorSource == CursorSource::Pointer) {
        moveCursor(std::nullopt, CursorSource::Pointer);
    }
    QWidget::leaveEvent(event);
}

void ResponsePlot::focusInEvent(QFocusEvent* event) {
    // Repaints so the focus ring appears; the ring goes again on focus out.
    update();
    QWidget::focusInEvent(event);
}

void ResponsePlot::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void ResponsePlot::moveCursor(std::optional<std::size_t> point, CursorSource source) {
    // The source is recorded even when the point stays the same, so hovering over the keys' point
    // hands the cursor to the pointer.
    cursorSource = source;
    if (point == cursorIndex) {
        return;
    }
    cursorIndex = point;
    update();
    refreshReadout();
}

void ResponsePlot::refreshReadout() {
    QString text = readout();
    // Only a changed text is emitted, so repeated refreshes with nothing new stay silent.
    if (text != lastReadout) {
        lastReadout = text;
        emit readoutChanged(lastReadout);
    }
}

} // namespace pellix
