/*
 * Builds the plot's legend as a list of entries, places them in rows and paints them. legendFor
 * gathers one entry for each distinct curve name, then keys for the chosen and ideal line styles,
 * for segments extended past the data, for the group delay and for the tolerance band. placeLegend
 * gives each entry its place within a width and returns the height it used; paintLegend draws each
 * swatch and label at those places, so placeLegend must run on the entries before they are
 * painted.
 */
#include "ui/plot/plot_legend.h"

#include "ui/plot/plot_scene.h"

#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <algorithm>

namespace pellix::plot {
namespace {

// Distances in font heights.
constexpr double SwatchEms = 1.6;
constexpr double LegendSpacingEms = 1.2;

} // namespace

std::vector<LegendEntry> legendFor(const PlotData& data, const Scene& scene, bool groupDelay,
                                   const QLocale& locale) {
    std::vector<LegendEntry> entries;
    // Names already listed: a curve whose name repeats, among the chosen or the ideal ones, gets
    // no second entry, and the first keeps its colour.
    std::vector<QString> named;
    const auto addCurve = [&](const PlotCurve& curve, std::size_t slot) {
        if (present(curve) && std::find(named.begin(), named.end(), curve.name) == named.end()) {
            named.push_back(curve.name);
            entries.push_back({LegendEntry::Key::Curve, scene.colour(slot), curve.name});
        }
    };
    for (std::size_t i = 0; i < data.chosen.size(); ++i) {
        addCurve(data.chosen[i], i);
    }
    for (std::size_t i = 0; i < data.ideal.size(); ++i) {
        // An ideal curve takes the colour of the slot the scene gave it, not of its own index.
        addCurve(data.ideal[i], scene.idealSlots[i]);
    }
    if (anyPresent(data.chosen)) {
        entries.push_back({LegendEntry::Key::Solid, scene.text, QStringLiteral("chosen parts")});
    }
    if (anyPresent(data.ideal)) {
        entries.push_back({LegendEntry::Key::Dashed, scene.text, QStringLiteral("ideal values")});
    }
    // The key for extended segments appears only when some present chosen curve has at least one
    // extended point.
    if (std::any_of(data.chosen.begin(), data.chosen.end(), [](const PlotCurve& curve) {
            return present(curve) && std::find(curve.extended.begin(), curve.extended.end(),
                                               true) != curve.extended.end();
        })) {
        entries.push_back(
            {LegendEntry::Key::Extended, scene.text, QStringLiteral("extended past the data")});
    }
    // The group delay needs to be shown, to have data and to have a note; without the note it gets
    // no entry.
    if (groupDelay && !data.groupDelay.empty() && !data.groupDelayNote.isEmpty()) {
        entries.push_back({LegendEntry::Key::Solid, scene.colour(scene.sumSlot),
                           QStringLiteral("group delay, ") + data.groupDelayNote});
    }
    if (!data.bandLow.empty() && !data.bandHigh.empty()) {
        // The band's edges are percentiles at each frequency, not a share of whole builds.
        const QString text = data.bandPercentiles
                                 ? QStringLiteral("%1 % to %2 % at each frequency")
                                       .arg(locale.toString(data.bandPercentiles->first),
                                            locale.toString(data.bandPercentiles->second))
                                 : QStringLiteral("tolerance band");
        entries.push_back({LegendEntry::Key::Shade, scene.bandColour(), text});
    }
    return entries;
}

double placeLegend(std::vector<LegendEntry>& entries, QPointF topLeft, double width,
                   const QFontMetricsF& metrics) {
    if (entries.empty()) {
        return 0.0;
    }
    const double em = metrics.height();
    // An entry's place is the vertical middle of its line, where the swatch is drawn and the text
    // is centred, so the first line starts half a font height down.
    QPointF at = topLeft + QPointF(0, em / 2);
    bool keys = false; // the keys to solid, dashed and shaded start a line of their own
    for (LegendEntry& entry : entries) {
        const double entryWidth =
            em * SwatchEms + em * GapEms + metrics.horizontalAdvance(entry.text);
        const bool firstKey = entry.key != LegendEntry::Key::Curve && !keys;
        keys = keys || entry.key != LegendEntry::Key::Curve;
        // A new line starts only after something is already on this one, and either for the first
        // key or when the entry would overrun the width. An entry wider than the whole width, on
        // an empty line, stays there.
        if (at.x() > topLeft.x() && (firstKey || at.x() + entryWidth > topLeft.x() + width)) {
            at = QPointF(topLeft.x(), at.y() + em);
        }
        entry.at = at;
        at.rx() += entryWidth + em * LegendSpacingEms;
    }
    // The height counts half a font height below the last line's middle. With a font height of 10
    // and three lines, the last middle lies 25 below topLeft, and the result is 30.
    return at.y() + em / 2 - topLeft.y();
}

void paintLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const QColor& text,
                 const QFontMetricsF& metrics) {
    const double em = metrics.height();
    const double swatch = em * SwatchEms;
    for (const LegendEntry& entry : entries) {
        const QPointF end = entry.at + QPointF(swatch, 0);
        switch (entry.key) {
        case LegendEntry::Key::Curve:
        case LegendEntry::Key::Solid:
            painter.setPen(QPen(entry.colour, ChosenWidth, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(entry.at, end);
            break;
        case LegendEntry::Key::Dashed:
            painter.setPen(QPen(entry.colour, IdealWidth, Qt::DashLine, Qt::FlatCap));
            painter.drawLine(entry.at, end);
            break;
        case LegendEntry::Key::Extended:
            painter.setPen(extendedPen(entry.colour));
            painter.drawLine(entry.at, end);
            break;
        case LegendEntry::Key::Shade:
            // The band's swatch is a rectangle half a font height tall, centred on the entry's
            // line.
            painter.fillRect(QRectF(entry.at - QPointF(0, em / 4), QSizeF(swatch, em / 2)),
                             entry.colour);
            break;
        }
        painter.setPen(text);
        // The label's box is one font height tall, centred on the line, and one unit wider than
        // its text, so that the text is not clipped.
        painter.drawText(QRectF(end.x() + em * GapEms, entry.at.y() - em / 2,
                                metrics.horizontalAdvance(entry.text) + 1, em),
                         Qt::AlignLeft | Qt::AlignVCenter, entry.text);
    }
}

} // namespace pellix::plot
