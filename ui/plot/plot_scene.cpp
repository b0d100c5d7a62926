/*
 * Lays out the response plot for a widget of a given size. sceneFor takes the base and text
 * colours from the palette and strengthens the grid colours until they stand far enough from the
 * base. It gives each curve a colour slot and chooses the level axis and the lower axis. It then
 * measures the widest axis label to set the left margin, places the legend along the top, and
 * splits the height left into an upper plot and a lower one half its height. The free functions
 * also tell whether there is any curve to draw and which curves lead the readout.
 */
#include "ui/plot/plot_scene.h"

#include "ui/look/contrast.h"
#include "ui/look/focus_ring.h"

#include <QFontMetricsF>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pellix::plot {
namespace {

// The extended parts' dashes and gaps, in line widths.
constexpr double ExtendedDash = 3.0;
constexpr double ExtendedGap = 3.0;
// The alpha of the sum's tolerance band, painted in the sum's slot colour.
constexpr double BandOpacity = 0.22;
constexpr double MinorGridOpacity = 0.45;
// The lower plot gets a third of the height both plots share, and the upper plot the other two
// thirds.
constexpr double LowerPlotShare = 1.0 / 3.0;
constexpr double PlotGapEms = 1.0; // between the plots, in font heights
// The decade lines, the frame and the axes are read against the background as outlines are; the
// finer lines need only be seen.
constexpr double GridContrast = VisibleOutlineContrast;
constexpr double MinorGridContrast = 1.5;
// At this step standingOut tries about fifty blends before it settles for the stronger colour
// itself.
constexpr double ContrastStep = 0.02; // of the way toward the stronger colour, per try

// The colour as it is where it stands far enough from the background, else moved toward a
// stronger colour only as far as it takes.
QColor standingOut(const QColor& colour, const QColor& background, const QColor& stronger,
                   double contrast) {
    // A colour that already reaches the contrast is kept as it is.
    if (contrastRatio(colour, background) >= contrast) {
        return colour;
    }
    // The shares grow from small to large, so the first blend that passes is the one moved least.
    for (double share = ContrastStep; share < 1.0; share += ContrastStep) {
        const QColor moved = blend(colour, stronger, share);
        if (contrastRatio(moved, background) >= contrast) {
            return moved;
        }
    }
    // When no blend reaches the contrast, the stronger colour is used whether or not it reaches it
    // either.
    return stronger;
}

// The colour slot of each ideal curve: its chosen twin's, or the next after the chosen curves'.
std::vector<std::size_t> idealSlots(const PlotData& data) {
    // Example: chosen High, Mid, Low, Sum and ideal Mid, X give Mid slot 1 and X slot 4, since
    // next starts at the count of chosen curves. Names must match exactly, and the first chosen
    // curve of a name wins.
    std::vector<std::size_t> found;
    std::size_t next = data.chosen.size();
    for (const PlotCurve& curve : data.ideal) {
        const auto twin =
            std::find_if(data.chosen.begin(), data.chosen.end(),
                         [&curve](const PlotCurve& chosen) { return chosen.name == curve.name; });
        found.push_back(twin != data.chosen.end()
                            ? static_cast<std::size_t>(twin - data.chosen.begin())
                            : next++);
    }
    return found;
}

// The sum's slot: the last curve's.
std::size_t sumSlot(const PlotData& data, const std::vector<std::size_t>& ideal) {
    // The sum is taken to be the last chosen curve. Without chosen curves it takes the last ideal
    // curve's slot, and slot 0 when there is no curve at all.
    if (!data.chosen.empty()) {
        return data.chosen.size() - 1;
    }
    return ideal.empty() ? 0 : ideal.back();
}

} // namespace

QPen extendedPen(const QColor& colour) {
    // The dash pattern counts in pen widths, so at width 2 each dash and gap is 6 pixels. Flat
    // caps keep the dashes from growing into the gaps.
    QPen pen(colour, ChosenWidth, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({ExtendedDash, ExtendedGap});
    return pen;
}

bool present(const PlotCurve& curve) {
    // Only the level decides presence; a curve may have no phase.
    return !curve.level.empty();
}

bool anyPresent(const std::vector<PlotCurve>& curves) {
    return std::any_of(curves.begin(), curves.end(), present);
}

bool hasCurve(const PlotData& data) {
    // A grid of frequencies is needed too, so with none there is no legend and nothing to plot.
    return !data.frequencies.empty() && (anyPresent(data.chosen) || anyPresent(data.ideal));
}

const std::vector<PlotCurve>& leadingCurves(const PlotData& data) {
    // Falls back to the ideal curves even when none of them is present either.
    return anyPresent(data.chosen) ? data.chosen : data.ideal;
}

QColor Scene::bandColour() const {
    QColor band = colour(sumSlot);
    band.setAlphaF(static_cast<float>(BandOpacity));
    return band;
}

Axis levelAxisFor(const PlotData& data) {
    // Only the highest finite level counts, so lower values may fall below the axis. Example: a
    // highest level of 7.3 dB gives a top of ceil(7.3 / 6) * 6 = 12 and a bottom of 12 - 36 = -24.
    double highest = -std::numeric_limits<double>::infinity();
    const auto include = [&highest](const std::vector<double>& values) {
        const auto [low, high] = finiteRange(values);
        // finiteRange returns low above high when a vector has no finite value, and that vector is
        // then skipped.
        if (low <= high) {
            highest = std::max(highest, high);
        }
    };
    for (const auto* curves : {&data.chosen, &data.ideal}) {
        for (const PlotCurve& curve : *curves) {
            include(curve.level);
        }
    }
    include(data.bandHigh);
    // With no finite level anywhere, the fixed axis stays.
    if (!std::isfinite(highest)) {
        return LevelAxis;
    }
    Axis axis = LevelAxis;
    axis.high = std::ceil(highest / LevelLabels) * LevelLabels;
    axis.low = axis.high - LevelAxis.span();
    return axis;
}

Scene sceneFor(const PlotData& data, bool groupDelay, QSizeF size, const QFont& font,
               const QPalette& palette) {
    Scene scene{};
    scene.base = palette.color(QPalette::Base);
    scene.text = palette.color(QPalette::Text);
    scene.grid = standingOut(palette.color(QPalette::Mid), scene.base, scene.text, GridContrast);
    // The minor grid is built from the grid colour, so the grid has to be worked out first.
    scene.minorGrid = standingOut(blend(scene.base, scene.grid, MinorGridOpacity), scene.base,
                                  scene.grid, MinorGridContrast);
    scene.colours = &coloursOn(scene.base);
    scene.idealSlots = idealSlots(data);
    scene.sumSlot = sumSlot(data, scene.idealSlots);
    scene.lowerAxis = groupDelay ? groupDelayAxis(data.groupDelay) : PhaseAxis;
    scene.levelAxis = data.levelFollowsData ? levelAxisFor(data) : LevelAxis;

    const QLocale locale;
    const QFontMetricsF metrics(font);
    const double em = metrics.height();
    const double gap = em * GapEms;
    double labelWidth = 0.0;
    // The widest label of either axis sets the margin, so both plots share one left edge.
    for (const Axis* axis : std::array<const Axis*, 2>{&scene.levelAxis, &scene.lowerAxis}) {
        forEachStep(*axis, axis->labels, [&](double value) {
            labelWidth =
                std::max(labelWidth, metrics.horizontalAdvance(axisLabel(*axis, value, locale)));
        });
    }
    const double edge = FocusRing.width() + gap;
    // Example: em 16 and ring width w give a left edge of w + 8 + 16 + 8 + labelWidth + 8.
    const double left = edge + em + gap + labelWidth + gap; // the title, turned, then the labels
    const double right = size.width() - edge;
    if (hasCurve(data)) {
        scene.legend = legendFor(data, scene, groupDelay, locale);
    }
    const double legendHeight =
        placeLegend(scene.legend, QPointF(left, edge), right - left, metrics);
    // With an empty legend its height is 0, and the plots start half a font height below the edge.
    const double top = edge + legendHeight + (legendHeight > 0 ? gap : em / 2);
    const double bottom = size.height() - edge - em - gap; // the frequency labels below
    // Example: 400 pixels between top and bottom with em 16 leave 384, of which the lower plot
    // takes 128 and the upper 256. In a tiny widget the zero floor keeps both heights from going
    // negative.
    const double plots = std::max(0.0, bottom - top - em * PlotGapEms);
    const double lowerHeight = plots * LowerPlotShare;
    scene.upper = QRectF(left, top, std::max(0.0, right - left), plots - lowerHeight);
    scene.lower =
        QRectF(left, scene.upper.bottom() + em * PlotGapEms, scene.upper.width(), lowerHeight);
    return scene;
}

} // namespace pellix::plot
