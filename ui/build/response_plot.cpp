/*
 * Draws a frequency response as a widget: the level in dB sits in the upper plot over a
 * logarithmic 10 Hz to 40 kHz axis, and phase or group delay sits in the lower plot, with a
 * legend, a tolerance band, design-frequency marks and a cursor. Each paint, mouse move and
 * pointAt call rebuilds a Scene from the data, widget size, font and palette through sceneFor, and
 * ScenePainter then draws that scene in a fixed order. The cursor is an index into
 * shown.frequencies. Keys and the pointer move it through moveCursor, which repaints and calls
 * refreshReadout, and readoutChanged is emitted only when the text changes. setData keeps the
 * cursor near its old frequency. toImage draws the same scene with no cursor and no focus ring.
 */
#include "build/response_plot.h"

#include "contrast.h"
#include "figure_text.h"
#include "focus_ring.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace pellix {
namespace {

// The frequency axis runs over whole decades and a bit: its lowest frequency is a power of ten.
constexpr double LowestFrequency = 10.0;
// With LowestFrequency at 10 Hz the axis spans log10(4000), about 3.6 decades, and xAt and hertzAt
// both divide by that span.
constexpr double HighestFrequency = 40'000.0;
// Base of the powers of ten used by the frequency grid, by the rounding in significant and by the
// group delay steps.
constexpr double Decade = 10.0;
// Grid lines within each decade; the first is the labelled decade line.
constexpr std::array<double, 3> GridMultiples{1.0, 2.0, 5.0};
// frequencyLabel switches to kilohertz at this value, so 2000 Hz reads "2k" and 500 Hz reads
// "500".
constexpr double Kilo = 1000.0;

// The level axis is fixed at +6 to -30 dB, a 36 dB span. Grid lines fall every 3 dB and labels
// every 6 dB, which gives 13 grid lines, 7 of them labelled.
constexpr double TopLevel = 6.0; // dB
constexpr double BottomLevel = -30.0;
constexpr double LevelGrid = 3.0;
constexpr double LevelLabels = 6.0;

// The phase axis runs from -180 to 180 degrees, with grid lines every 45 degrees and labels every
// 90, so 9 lines and 5 labels.
constexpr double HalfTurn = 180.0; // degrees
constexpr double FullTurn = 360.0;
constexpr double PhaseGrid = 45.0;
constexpr double PhaseLabels = 90.0;
// A wrapped phase curve is drawn once per turn it spans, up to this many times.
constexpr double MostTurnsDrawn = 64.0;

// Group delays arrive in seconds and are shown and plotted in milliseconds.
constexpr double MillisecondsPerSecond = 1000.0;
// groupDelayAxis aims for about this many steps between zero and the longest delay.
constexpr double GroupDelayDivisions = 4.0;
// Used when every delay is zero or none is finite, so the axis still spans 0 to 1 ms and never has
// zero height.
constexpr double EmptyGroupDelayRange = 1.0; // ms
// Candidate step multiples. The 10 is used when the rough step is more than five times its power
// of ten.
constexpr std::array<double, 4> NiceSteps{1.0, 2.0, 5.0, 10.0};

// Readout numbers keep three significant figures, with at most two decimals for levels and three
// for delays in ms.
constexpr int SignificantDigits = 3;
constexpr int LevelDecimals = 2;
constexpr int GroupDelayDecimals = 3;

// A value this many plot heights beyond the axis stands in for one further out, or infinite, so
// that a line towards it leaves the plot at the right place and no coordinate overflows.
constexpr double FarOffPlot = 1000.0;

// Widths are in logical pixels. Chosen curves are drawn thicker and solid, ideal curves thinner
// and dashed.
constexpr double ChosenWidth = 2.0;
constexpr double IdealWidth = 1.25;
constexpr double GridWidth = 1.0;
constexpr double CursorWidth = 1.0;
constexpr double MarkerRadius = 3.0;
constexpr double MarkerOutline = 1.0;
// Alpha of the tolerance band, which is drawn over the grid in the sum's colour.
constexpr double BandOpacity = 0.22;
// Share of the way from the Base colour to the Mid colour for the minor grid. It is blended to an
// opaque colour rather than drawn with alpha.
constexpr double MinorGridOpacity = 0.45;
constexpr double DesignMarkOpacity = 0.6;
// The lower plot takes a third of the height left for the plots, and the upper plot takes two
// thirds.
constexpr double LowerPlotShare = 1.0 / 3.0;
constexpr double EmptyTextShare = 0.8; // of the plots' width, at most

// Distances in font heights.
constexpr double GapEms = 0.5;
constexpr double PlotGapEms = 1.0;
constexpr double SwatchEms = 1.6;
constexpr double LegendSpacingEms = 1.2;
constexpr double TagPaddingEms = 0.25;
constexpr double EmptyPaddingEms = 0.75;

// Returned by minimumSizeHint and sizeHint.
constexpr QSize MinimumSize{480, 360};
constexpr QSize PreferredSize{720, 480};

// Curve colours for light and dark backgrounds: each stands at least 3:1 from white and from a
// dark grey alike, and no two share a hue. The fourth, for the sum, is neutral.
using ColourSet = std::array<QColor, 5>;
constexpr ColourSet LightBackgroundColours{QColor(0x1f, 0x5f, 0xbf), QColor(0x1a, 0x7f, 0x3c),
                                           QColor(0xc2, 0x54, 0x0a), QColor(0x30, 0x30, 0x30),
                                           QColor(0x8e, 0x3b, 0xa8)};
constexpr ColourSet DarkBackgroundColours{QColor(0x5a, 0xb4, 0xf0), QColor(0x46, 0xc8, 0x8c),
                                          QColor(0xf0, 0xa0, 0x3c), QColor(0xd8, 0xd8, 0xd8),
                                          QColor(0xd0, 0x90, 0xf0)};

// Gives the lowest contrast ratio that any colour of a set reaches against the background, so a
// set is judged by its weakest member.
double worstContrast(const ColourSet& colours, const QColor& background) {
    double worst = std::numeric_limits<double>::infinity();
    for (const QColor& colour : colours) {
        worst = std::min(worst, contrastRatio(colour, background));
    }
    return worst;
}

// Picks the set whose weakest colour stands out more. A tie goes to the light-background set. The
// reference points at one of the two static sets, so Scene can keep a pointer to it.
const ColourSet& coloursOn(const QColor& background) {
    return worstContrast(LightBackgroundColours, background) >=
                   worstContrast(DarkBackgroundColours, background)
               ? LightBackgroundColours
               : DarkBackgroundColours;
}

// Part of the way from one colour to another, opaque: opaque rectangles fill fastest.
QColor blend(const QColor& from, const QColor& to, double share) {
    // Linear interpolation per channel: share 0 gives from and 1 gives to. With MinorGridOpacity
    // at 0.45, the minor grid sits 45% of the way from Base to Mid. Alpha is not carried, so the
    // result is opaque.
    const auto channel = [share](float a, float b) {
        return static_cast<float>(static_cast<double>(a) +
                                  (static_cast<double>(b) - static_cast<double>(a)) * share);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()));
}

// A curve counts as present only when it has level values. A curve with phase values alone is
// neither plotted nor listed in the legend.
bool present(const PlotCurve& curve) {
    return !curve.level.empty();
}

bool anyPresent(const std::vector<PlotCurve>& curves) {
    return std::any_of(curves.begin(), curves.end(), present);
}

// Needs both grid frequencies and one present curve. Without both, sceneFor builds no legend and
// paint may show the empty text instead.
bool hasCurve(const PlotData& data) {
    return !data.frequencies.empty() && (anyPresent(data.chosen) || anyPresent(data.ideal));
}

// The curves the readout and the lower plot speak of: the chosen ones, or the ideal ones while
// no part is chosen.
const std::vector<PlotCurve>& leadingCurves(const PlotData& data) {
    return anyPresent(data.chosen) ? data.chosen : data.ideal;
}

// The colour slot of each ideal curve: its chosen twin's, or the next after the chosen curves'.
std::vector<std::size_t> idealSlots(const PlotData& data) {
    // Example: with chosen curves [A, B] and ideal curves [B, C], the slots are [1, 2]. The ideal
    // B shares the chosen B's colour, and C takes the first slot after the chosen curves.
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
    // With chosen curves, the sum takes the last chosen curve's slot. Otherwise it takes the last
    // ideal slot, or slot 0 when there is no curve at all.
    if (!data.chosen.empty()) {
        return data.chosen.size() - 1;
    }
    return ideal.empty() ? 0 : ideal.back();
}

// A value rounded to a number of significant figures, with at most maxDecimals decimals.
QString significant(double value, int digits, int maxDecimals, const QLocale& locale) {
    // Infinities and NaN skip rounding and are formatted by the locale as they are.
    if (!std::isfinite(value)) {
        return locale.toString(value);
    }
    const auto decimalsFor = [digits, maxDecimals](double of) {
        // The exponent of the leading digit sets the decimals. For 12.34 the exponent is 1, giving
        // 3-1-1 = 1 decimal, so the result is "12.3". For 0.004567 the exponent is -3, giving 5
        // decimals, which is clamped to maxDecimals. Zero is given exponent 0, since log10 of 0 is
        // not finite.
        const int exponent = of == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(of))));
        return std::clamp(digits - 1 - exponent, 0, maxDecimals);
    };
    const auto roundedTo = [value](int decimals) {
        const double scale = std::pow(Decade, decimals);
        return std::round(value * scale) / scale;
    };
    // Example: 9.996 has exponent 0, so it gets 2 decimals and rounds to 10.00. decimalsFor(10.00)
    // gives 1, which is fewer, so it is rounded again to one decimal and becomes "10.0".
    int decimals = decimalsFor(value);
    double rounded = roundedTo(decimals);
    // Rounding up into the next power of ten (9.996 to 10.00) takes one figure more.
    if (const int fewer = decimalsFor(rounded); fewer < decimals) {
        decimals = fewer;
        rounded = roundedTo(decimals);
    }
    // No "-0.00".
    return locale.toString(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

QString formatLevel(double decibels, const QLocale& locale) {
    const QString unit = QStringLiteral(" dB");
    // An infinite level is written as the infinity sign, with the locale's minus sign only for
    // minus infinity, followed by " dB".
    if (std::isinf(decibels)) {
        return (decibels < 0 ? locale.negativeSign() : QString()) + QChar(0x221e) + unit;
    }
    return significant(decibels, SignificantDigits, LevelDecimals, locale) + unit;
}

QString formatPhase(double degrees, const QLocale& locale) {
    // std::remainder wraps into [-180, 180] before rounding to a whole degree. For example, 270
    // becomes -90 and -200 becomes 160. A rounded zero is passed as +0.0 so it never prints as
    // "-0".
    const double wrapped = std::round(std::remainder(degrees, FullTurn));
    return locale.toString(wrapped == 0.0 ? 0.0 : wrapped, 'f', 0) + QChar(0xb0);
}

// An axis of values: its range, the step of its grid lines, and of its labels.
struct Axis {
    // low and high bound the axis, grid and labels are the spacings of the grid lines and of the
    // labelled lines, decimals applies to the labels, and signedLabels prefixes positive labels
    // with the locale's plus sign.
    double low;
    double high;
    double grid;
    double labels;
    int decimals;
    bool signedLabels;

    [[nodiscard]] double span() const { return high - low; }
};

// The level and phase axes are fixed, while the group delay axis is recomputed in each sceneFor
// from the data.
constexpr Axis LevelAxis{BottomLevel, TopLevel, LevelGrid, LevelLabels, 0, true};
constexpr Axis PhaseAxis{-HalfTurn, HalfTurn, PhaseGrid, PhaseLabels, 0, true};

// From zero to the longest delay, in steps of 1, 2 or 5 times a power of ten.
Axis groupDelayAxis(const std::vector<double>& seconds) {
    // Starting both bounds at zero keeps zero on the axis. Negative delays only extend it
    // downwards, and non-finite delays are ignored.
    double low = 0.0;
    double high = 0.0;
    for (const double delay : seconds) {
        if (std::isfinite(delay)) {
            low = std::min(low, delay * MillisecondsPerSecond);
            high = std::max(high, delay * MillisecondsPerSecond);
        }
    }
    if (high <= low) {
        high = low + EmptyGroupDelayRange;
    }
    // Example: with a longest delay of 3.2 ms, rough is 0.8 and the power is 0.1. The first
    // multiple that reaches 0.8 is 10, giving a step of 1.0, no decimals and an axis of 0 to 4.
    // With 0.2 ms the step is 0.05, with 2 decimals.
    const double rough = (high - low) / GroupDelayDivisions;
    const double power = std::pow(Decade, std::floor(std::log10(rough)));
    double step = power * NiceSteps.back();
    for (const double multiple : NiceSteps) {
        if (power * multiple >= rough) {
            step = power * multiple;
            break;
        }
    }
    // Decimals are enough to show the step's leading digit: a step of 0.05 gives 2 and a step of 1
    // or more gives 0.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step))));
    // The bounds round outwards to whole steps. grid equals labels, so every group delay grid line
    // is labelled. Labels are unsigned.
    return {
        std::floor(low / step) * step, std::ceil(high / step) * step, step, step, decimals, false};
}

// Calls visit with each multiple of step from the axis' low end to its high end.
template <typename Visit> void forEachStep(const Axis& axis, double step, Visit visit) {
    // Rounding the count keeps floating-point drift in span divided by step from dropping the last
    // line. For the level grid, 36 / 3 = 12, which visits 13 values including both ends.
    const auto count = static_cast<int>(std::round(axis.span() / step));
    for (int i = 0; i <= count; ++i) {
        visit(axis.low + step * i);
    }
}

QString axisLabel(const Axis& axis, double value, const QLocale& locale) {
    // A value within half a grid step of zero prints as 0, so a tiny residue from low + step * i
    // shows neither a sign nor "-0".
    const double shown = std::abs(value) < axis.grid / 2 ? 0.0 : value;
    const QString number = locale.toString(shown, 'f', axis.decimals);
    return axis.signedLabels && shown > 0 ? locale.positiveSign() + number : number;
}

QString frequencyLabel(double hertz, const QLocale& locale) {
    // Below 1 kHz whole hertz are printed, above it whole kilohertz with a "k", so 20000 reads
    // "20k".
    return hertz < Kilo ? locale.toString(hertz, 'f', 0)
                        : locale.toString(hertz / Kilo, 'f', 0) + QLatin1Char('k');
}

// Calls visit(hertz, labelled) with each grid line of the frequency axis.
template <typename Visit> void forEachFrequencyLine(Visit visit) {
    // Visits decades 10, 100, 1000 and 10000, each at multiples 1, 2 and 5, keeping those up to 40
    // kHz. So 20000 is drawn but 50000 is not, and only 10, 100, 1k and 10k count as labelled.
    for (double decade = LowestFrequency; decade < HighestFrequency; decade *= Decade) {
        for (const double multiple : GridMultiples) {
            if (decade * multiple <= HighestFrequency) {
                visit(decade * multiple, multiple == GridMultiples.front());
            }
        }
    }
}

// Logarithmic position across the area. For example, 100 Hz lies 1 / 3.6, about 28%, of the width
// from the left, and 40 kHz lies at the right edge.
double xAt(const QRectF& area, double hertz) {
    const double decades = std::log10(HighestFrequency / LowestFrequency);
    return area.left() + area.width() * std::log10(hertz / LowestFrequency) / decades;
}

// The inverse of xAt, used to map a pointer x back to a frequency.
double hertzAt(const QRectF& area, double x) {
    const double decades = std::log10(HighestFrequency / LowestFrequency);
    return LowestFrequency * std::pow(Decade, (x - area.left()) / area.width() * decades);
}

double yAt(const QRectF& area, const Axis& axis, double value) {
    // Clamping keeps infinities finite. On the level axis, with its 36 dB span, values are held
    // within [-36030, 36006].
    const double far = axis.span() * FarOffPlot;
    const double held = std::clamp(value, axis.low - far, axis.high + far);
    return area.top() + area.height() * (axis.high - held) / axis.span();
}

// The grid point nearest a frequency on the logarithmic axis.
std::optional<std::size_t> nearestPoint(const std::vector<double>& frequencies, double hertz) {
    // lower_bound expects the frequencies in ascending order. Frequencies outside the grid snap to
    // the first or last point.
    if (frequencies.empty()) {
        return std::nullopt;
    }
    const auto above = std::lower_bound(frequencies.begin(), frequencies.end(), hertz);
    if (above == frequencies.begin()) {
        return 0;
    }
    if (above == frequencies.end()) {
        return frequencies.size() - 1;
    }
    const auto below = std::prev(above);
    // The comparison is made on a log scale. Between 100 and 1000 Hz the boundary is the geometric
    // mean, about 316 Hz, so 300 Hz snaps to 100.
    const bool belowIsNearer = std::log(hertz / *below) < std::log(*above / hertz);
    return static_cast<std::size_t>((belowIsNearer ? below : above) - frequencies.begin());
}

// The line through the values at the grid frequencies, each value scaled and shifted first;
// where a value is missing the line breaks (a point that is not a number).
std::vector<QPointF> linePoints(const std::vector<double>& frequencies,
                                const std::vector<double>& values, const QRectF& area,
                                const Axis& axis, double scale = 1.0, double shift = 0.0) {
    // Only indices present in both vectors are used. A NaN value keeps a NaN y so
    // addVisibleSegments skips its segments, while infinities go through yAt and are clamped.
    const std::size_t count = std::min(frequencies.size(), values.size());
    std::vector<QPointF> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double value = values[i] * scale + shift;
        points.emplace_back(xAt(area, frequencies[i]),
                            std::isnan(value) ? std::numeric_limits<double>::quiet_NaN()
                                              : yAt(area, axis, value));
    }
    return points;
}

bool finite(const QPointF& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Adds the pieces of a line's segments that lie between top and bottom; a segment with an end
// that is not finite is left out.
void addVisibleSegments(QList<QLineF>& segments, std::span<const QPointF> points, double top,
                        double bottom) {
    // Each segment is clipped in its own parameter t from 0 to 1. Example: from y = -10 to y = 10
    // with top 0 and bottom 100, rise is 20, atTop is 0.5 and atBottom is 5.5. enter is 0.5 and
    // leave is 1, so the second half is kept.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF from = points[i - 1];
        const QPointF to = points[i];
        if (!finite(from) || !finite(to)) {
            continue;
        }
        const double rise = to.y() - from.y();
        // A horizontal segment cannot be divided by its rise. It is kept whole when it lies within
        // the band, and dropped otherwise.
        if (rise == 0.0) {
            if (from.y() >= top && from.y() <= bottom) {
                segments << QLineF(from, to);
            }
            continue;
        }
        const double atTop = (top - from.y()) / rise;
        const double atBottom = (bottom - from.y()) / rise;
        const double enter = std::max(0.0, std::min(atTop, atBottom));
        const double leave = std::min(1.0, std::max(atTop, atBottom));
        if (enter <= leave) {
            segments << QLineF(from + (to - from) * enter, from + (to - from) * leave);
        }
    }
}

// A key of the legend: a curve's colour, or what solid, dashed and shaded stand for.
struct LegendEntry {
    // Curve entries name one curve each. Solid, Dashed and Shade explain the line styles and the
    // band.
    enum class Key { Curve, Solid, Dashed, Shade };
    Key key;
    QColor colour;
    QString text;
    QPointF at{}; // the swatch's left end, on the text's middle line
};

// Where everything goes in a widget of some size.
struct Scene {
    // upper and lower are the two plot rectangles in widget coordinates. colours points into one
    // of the two static colour sets, so it never dangles.
    QRectF upper;
    QRectF lower;
    Axis lowerAxis;
    std::vector<LegendEntry> legend;
    QColor base;
    QColor text;
    QColor grid;
    QColor minorGrid;
    const ColourSet* colours;
    std::vector<std::size_t> idealSlots;
    std::size_t sumSlot;

    // Slots wrap around the five colours, so slot 6 uses colour 1.
    [[nodiscard]] QColor colour(std::size_t slot) const {
        return (*colours)[slot % colours->size()];
    }
    [[nodiscard]] QColor bandColour() const {
        QColor band = colour(sumSlot);
        band.setAlphaF(static_cast<float>(BandOpacity));
        return band;
    }
    // The test covers the plots' full width and everything from the upper plot's top to the lower
    // plot's bottom, including the gap between them.
    [[nodiscard]] bool inPlots(QPointF point) const {
        return point.x() >= upper.left() && point.x() <= upper.right() &&
               point.y() >= upper.top() && point.y() <= lower.bottom();
    }
};

std::vector<LegendEntry> legendFor(const PlotData& data, const Scene& scene,
                                   const QLocale& locale) {
    std::vector<LegendEntry> entries;
    std::vector<QString> named;
    const auto addCurve = [&](const PlotCurve& curve, std::size_t slot) {
        // Names are deduplicated, so an ideal curve named like a chosen one adds no second entry.
        // idealSlots has already given it the same colour.
        if (present(curve) && std::find(named.begin(), named.end(), curve.name) == named.end()) {
            named.push_back(curve.name);
            entries.push_back({LegendEntry::Key::Curve, scene.colour(slot), curve.name});
        }
    };
    for (std::size_t i = 0; i < data.chosen.size(); ++i) {
        addCurve(data.chosen[i], i);
    }
    for (std::size_t i = 0; i < data.ideal.size(); ++i) {
        addCurve(data.ideal[i], scene.idealSlots[i]);
    }
    if (anyPresent(data.chosen)) {
        entries.push_back({LegendEntry::Key::Solid, scene.text, QStringLiteral("chosen parts")});
    }
    if (anyPresent(data.ideal)) {
        entries.push_back({LegendEntry::Key::Dashed, scene.text, QStringLiteral("ideal values")});
    }
    if (!data.bandLow.empty() && !data.bandHigh.empty()) {
        constexpr double Percent = 100.0;
        // A coverage of 0.9 reads "90 % of builds". A coverage of zero or less falls back to
        // "tolerance band".
        const QString text = data.bandCoverage > 0.0
                                 ? locale.toString(data.bandCoverage * Percent, 'f', 0) +
                                       QStringLiteral(" % of builds")
                                 : QStringLiteral("tolerance band");
        entries.push_back({LegendEntry::Key::Shade, scene.bandColour(), text});
    }
    return entries;
}

// Places the legend's entries in lines from the top left of the width given, the curves first,
// then the keys to the kinds of line; returns its height.
double placeLegend(std::vector<LegendEntry>& entries, QPointF topLeft, double width,
                   const QFontMetricsF& metrics) {
    // An empty legend takes no height, and sceneFor then leaves half an em above the plots.
    if (entries.empty()) {
        return 0.0;
    }
    const double em = metrics.height();
    // Each entry's point is the middle line of its text, so the first line starts half an em below
    // the top.
    QPointF at = topLeft + QPointF(0, em / 2);
    bool keys = false; // the keys to solid, dashed and shaded start a line of their own
    for (LegendEntry& entry : entries) {
        const double entryWidth =
            em * SwatchEms + em * GapEms + metrics.horizontalAdvance(entry.text);
        const bool firstKey = entry.key != LegendEntry::Key::Curve && !keys;
        keys = keys || entry.key != LegendEntry::Key::Curve;
        // A line breaks before the first key entry, or when an entry would pass the right edge.
        // The first entry on a line never breaks, so an entry wider than the whole width overflows
        // instead of looping.
        if (at.x() > topLeft.x() && (firstKey || at.x() + entryWidth > topLeft.x() + width)) {
            at = QPointF(topLeft.x(), at.y() + em);
        }
        entry.at = at;
        at.rx() += entryWidth + em * LegendSpacingEms;
    }
    // Height is the last line's middle plus half an em, measured from topLeft.
    return at.y() + em / 2 - topLeft.y();
}

Scene sceneFor(const PlotData& data, bool groupDelay, QSizeF size, const QFont& font,
               const QPalette& palette) {
    Scene scene{};
    scene.base = palette.color(QPalette::Base);
    scene.text = palette.color(QPalette::Text);
    scene.grid = palette.color(QPalette::Mid);
    scene.minorGrid = blend(scene.base, scene.grid, MinorGridOpacity);
    // The curve colour set is chosen against the palette's Base colour, the same colour the widget
    // and images are filled with.
    scene.colours = &coloursOn(scene.base);
    scene.idealSlots = idealSlots(data);
    scene.sumSlot = sumSlot(data, scene.idealSlots);
    scene.lowerAxis = groupDelay ? groupDelayAxis(data.groupDelay) : PhaseAxis;

    const QLocale locale;
    const QFontMetricsF metrics(font);
    const double em = metrics.height();
    const double gap = em * GapEms;
    double labelWidth = 0.0;
    // Labels of both axes are measured together so the two plots share one left edge.
    for (const Axis* axis : std::array<const Axis*, 2>{&LevelAxis, &scene.lowerAxis}) {
        forEachStep(*axis, axis->labels, [&](double value) {
            labelWidth =
                std::max(labelWidth, metrics.horizontalAdvance(axisLabel(*axis, value, locale)));
        });
    }
    // A margin for the focus ring plus a gap is kept on every side, so the ring never covers the
    // plot.
    const double edge = FocusRing.width() + gap;
    const double left = edge + em + gap + labelWidth + gap; // the title, turned, then the labels
    const double right = size.width() - edge;
    if (hasCurve(data)) {
        scene.legend = legendFor(data, scene, locale);
    }
    const double legendHeight =
        placeLegend(scene.legend, QPointF(left, edge), right - left, metrics);
    // With a legend, a gap separates it from the plots. Without one, half an em is left for the
    // top label.
    const double top = edge + legendHeight + (legendHeight > 0 ? gap : em / 2);
    const double bottom = size.height() - edge - em - gap; // the frequency labels below
    // Clamped at zero so a very small widget gets empty plots rather than negative sizes.
    const double plots = std::max(0.0, bottom - top - em * PlotGapEms);
    const double lowerHeight = plots * LowerPlotShare;
    scene.upper = QRectF(left, top, std::max(0.0, right - left), plots - lowerHeight);
    scene.lower =
        QRectF(left, scene.upper.bottom() + em * PlotGapEms, scene.upper.width(), lowerHeight);
    return scene;
}

// Draws a scene; with a cursor, its line and the values it marks.
class ScenePainter {
  public:
    // Holds references only, so the scene, data and painter must outlive it. It is used as a
    // temporary for a single paint call.
    ScenePainter(QPainter& onto, const Scene& drawn, const PlotData& of, bool delay)
        : painter(onto), scene(drawn), data(of), groupDelay(delay), metrics(onto.font()),
          em(metrics.height()) {}

    // The grids are drawn without antialiasing, and everything after them with it. Later steps
    // draw over earlier ones, so curves cover the band and grid, and the empty text covers all.
    // The cursor is drawn only for an index inside the current grid.
    void paint(std::optional<std::size_t> cursor) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        grid(scene.upper, LevelAxis);
        grid(scene.lower, scene.lowerAxis);
        painter.setRenderHint(QPainter::Antialiasing);
        band();
        designMarks();
        levelCurves();
        lowerCurves();
        if (cursor && *cursor < data.frequencies.size()) {
            cursorLine(*cursor);
        }
        labels();
        legend();
        if (!hasCurve(data) && !data.emptyText.isEmpty()) {
            emptyText();
        }
    }

  private:
    // Grid lines are filled as rectangles, all of a kind at once: the raster engine fills
    // rectangles along the pixels much faster than it strokes lines. Each is a whole number of
    // device pixels wide, at a device pixel's edge, so that all look alike at any pixel ratio.
    void grid(const QRectF& area, const Axis& axis) {
        // Example: at a ratio of 1.5, the thickness rounds to 2 device pixels, which is 1.333
        // logical pixels. edge snaps a line's left or top side onto a device pixel boundary.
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
            // A line is major when it falls on a whole number of label steps from low. On the
            // level axis, -30 and -24 are major and -27 is minor.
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
        // Minor lines are filled first, so major lines and the frame cover them where they cross.
        painter.setPen(Qt::NoPen);
        painter.setBrush(scene.minorGrid);
        painter.drawRects(minor);
        painter.setBrush(scene.grid);
        painter.drawRects(major);
    }

    void band() {
        const std::size_t count =
            std::min({data.frequencies.size(), data.bandLow.size(), data.bandHigh.size()});
        // A polygon needs at least two grid points with both edges known.
        if (count < 2) {
            return;
        }
        // Each stretch where both edges are known is one polygon: the upper edge out, the lower
        // one back. Its faint edges need no antialiasing, which would take about a third of the
        // whole paint.
        painter.save();
        // Clipped to the upper plot because yAt lets far-off band values land well outside it.
        painter.setClipRect(scene.upper);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scene.bandColour());
        QPolygonF shape;
        const auto flush = [&](std::size_t end) {
            // shape holds the upper edge of the current stretch, so its size gives where the
            // stretch began. Example: if points 3 to 7 are valid and point 8 has a NaN, flush(8)
            // starts at 3 and appends the lower edge from 7 back down to 3.
            const std::size_t start = end - static_cast<std::size_t>(shape.size());
            // Runs i from end - 1 down to start without the unsigned index wrapping below zero.
            for (std::size_t i = end; i-- > start;) {
                shape << QPointF(xAt(scene.upper, data.frequencies[i]),
                                 yAt(scene.upper, LevelAxis, data.bandLow[i]));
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
            shape << QPointF(xAt(scene.upper, data.frequencies[i]),
                             yAt(scene.upper, LevelAxis, data.bandHigh[i]));
        }
        if (!shape.isEmpty()) {
            flush(count);
        }
        painter.restore();
    }

    void designMarks() {
        QColor colour = scene.text;
        colour.setAlphaF(static_cast<float>(DesignMarkOpacity));
        // Design frequencies outside the axis range are skipped. Each is drawn as a dotted line
        // across both plots.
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
        // Ideal curves are dashed and thinner, chosen curves solid and thicker.
        painter.setPen(QPen(colour, ideal ? IdealWidth : ChosenWidth,
                            ideal ? Qt::DashLine : Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(segments);
    }

    void levelCurve(const PlotCurve& curve, std::size_t slot, bool ideal) {
        QList<QLineF> segments;
        const auto points = linePoints(data.frequencies, curve.level, scene.upper, LevelAxis);
        addVisibleSegments(segments, points, scene.upper.top(), scene.upper.bottom());
        stroke(segments, scene.colour(slot), ideal);
    }

    // Ideal curves are drawn first so the solid chosen curves lie over them.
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
        // No finite phase value leaves lowest at +infinity and highest at -infinity, so nothing is
        // drawn.
        if (lowest > highest) {
            return;
        }
        // These are the shifts of k * 360 that bring some part of the curve into [-180, 180].
        // Example: a phase running from -50 to -600 gives firstTurn 0 and lastTurn 2, so it is
        // drawn shifted by 0, 360 and 720.
        const double firstTurn = std::ceil((PhaseAxis.low - highest) / FullTurn);
        const double lastTurn =
            std::min(std::floor((PhaseAxis.high - lowest) / FullTurn), firstTurn + MostTurnsDrawn);
        QList<QLineF> segments;
        for (double turn = firstTurn; turn <= lastTurn; ++turn) {
            const auto points = linePoints(data.frequencies, curve.phase, scene.lower, PhaseAxis,
                                           1.0, turn * FullTurn);
            addVisibleSegments(segments, points, scene.lower.top(), scene.lower.bottom());
        }
        stroke(segments, colour, ideal);
    }

    static std::pair<double, double> finiteRange(const std::vector<double>& values) {
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        for (const double value : values) {
            if (std::isfinite(value)) {
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
        }
        return {lowest, highest};
    }

    void lowerCurves() {
        if (groupDelay) {
            // Group delay is a single curve in the sum's colour, plotted in milliseconds through
            // the scale argument.
            QList<QLineF> segments;
            const auto points = linePoints(data.frequencies, data.groupDelay, scene.lower,
                                           scene.lowerAxis, MillisecondsPerSecond);
            addVisibleSegments(segments, points, scene.lower.top(), scene.lower.bottom());
            stroke(segments, scene.colour(scene.sumSlot), false);
            return;
        }
        // Phase is drawn only for the leading curves: dashed in the ideal slots when nothing is
        // chosen, solid in the chosen slots otherwise.
        const bool ideal = !anyPresent(data.chosen);
        const auto& curves = leadingCurves(data);
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (present(curves[i])) {
                phaseCurve(curves[i], scene.colour(ideal ? scene.idealSlots[i] : i), ideal);
            }
        }
    }

    void marker(QPointF at, const QRectF& area, const QColor& colour) {
        // A marker whose value was clamped off the plot, or is NaN, is not drawn. Its outline in
        // the Base colour separates it from the curve beneath it.
        if (finite(at) && area.contains(at)) {
            painter.setPen(QPen(scene.base, MarkerOutline));
            painter.setBrush(colour);
            painter.drawEllipse(at, MarkerRadius, MarkerRadius);
        }
    }

    void cursorLine(std::size_t point) {
        const double hertz = data.frequencies[point];
        painter.setPen(QPen(scene.text, CursorWidth));
        // The cursor line crosses both plots, and each leading curve gets a marker at the cursor's
        // grid point.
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
                marker(QPointF(x, yAt(scene.upper, LevelAxis, curves[i].level[point])), scene.upper,
                       colour);
            }
            if (!groupDelay && point < curves[i].phase.size()) {
                // The marker uses the same wrap into [-180, 180] as the readout.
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
        // Each label is right-aligned in a box that ends one gap left of the plot and is centred
        // on its grid line.
        const auto axisLabels = [&](const QRectF& area, const Axis& axis, const QString& title) {
            forEachStep(axis, axis.labels, [&](double value) {
                const QString text = axisLabel(axis, value, locale);
                const double y = yAt(area, axis, value);
                const QRectF box(0, y - em / 2, area.left() - gap, em);
                painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
            });
            // The title reads upwards, left of the labels.
            painter.save();
            // Moves to the left margin at the plot's bottom and turns by -90 degrees, so the
            // title's baseline runs upwards along the plot's height. Text longer than that height
            // is elided.
            painter.translate(FocusRing.width() + gap, area.bottom());
            painter.rotate(-HalfTurn / 2);
            const QRectF titleBox(0, 0, area.height(), em);
            painter.drawText(titleBox, Qt::AlignCenter,
                             metrics.elidedText(title, Qt::ElideRight, area.height()));
            painter.restore();
        };
        axisLabels(scene.upper, LevelAxis, QStringLiteral("Level (dB)"));
        axisLabels(scene.lower, scene.lowerAxis,
                   groupDelay ? QStringLiteral("Delay (ms)") : QStringLiteral("Phase (\u00b0)"));

        // Frequency labels sit half a gap below the lower plot, each centred in a box four em wide
        // around its decade line.
        const double labelTop = scene.lower.bottom() + gap / 2;
        forEachFrequencyLine([&](double hertz, bool labelled) {
            if (labelled) {
                const double x = xAt(scene.lower, hertz);
                const QRectF box(x - em * 2, labelTop, em * 4, em);
                painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                                 frequencyLabel(hertz, locale));
            }
        });
        // The unit is right-aligned at the lower plot's right end, on the same line as the
        // frequency labels.
        painter.drawText(QRectF(scene.lower.left(), labelTop, scene.lower.width(), em),
                         Qt::AlignRight | Qt::AlignTop, QStringLiteral("Hz"));
    }

    void legend() {
        const double swatch = em * SwatchEms;
        for (const LegendEntry& entry : scene.legend) {
            const QPointF end = entry.at + QPointF(swatch, 0);
            switch (entry.key) {
            // Curve and Solid entries share the chosen curves' solid style. Shade is a band half
            // an em tall in the band colour.
            case LegendEntry::Key::Curve:
            case LegendEntry::Key::Solid:
                painter.setPen(QPen(entry.colour, ChosenWidth, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(entry.at, end);
                break;
            case LegendEntry::Key::Dashed:
                painter.setPen(QPen(entry.colour, IdealWidth, Qt::DashLine, Qt::FlatCap));
                painter.drawLine(entry.at, end);
                break;
            case LegendEntry::Key::Shade:
                painter.fillRect(QRectF(entry.at - QPointF(0, em / 4), QSizeF(swatch, em / 2)),
                                 entry.colour);
                break;
            }
            painter.setPen(scene.text);
            painter.drawText(QRectF(end.x() + em * GapEms, entry.at.y() - em / 2,
                                    metrics.horizontalAdvance(entry.text) + 1, em),
                             Qt::AlignLeft | Qt::AlignVCenter, entry.text);
        }
    }

    // The text wraps within 80% of the plots' width. The padded box is centred on both plots
    // together, covering the grid beneath it.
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

    // The metrics come from the painter's font, so em matches the text being drawn.
    QPainter& painter;
    const Scene& scene;
    const PlotData& data;
    bool groupDelay;
    QFontMetricsF metrics;
    double em;
};

// Each ring is one path of a rectangle inside another. A QPainterPath fills with the odd-even rule
// by default, so only the band between the two rectangles is painted. The inner ring sits just
// inside the outer one.
void paintFocusRing(QPainter& painter, const QRectF& area) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto ring = [&painter](const QRectF& outside, double width, const QColor& colour) {
        QPainterPath band;
        band.addRect(outside);
        band.addRect(outside.adjusted(width, width, -width, -width));
        painter.fillPath(band, colour);
    };
    const double outer = FocusRing.outerWidth;
    ring(area, outer, FocusRing.outer);
    ring(area.adjusted(outer, outer, -outer, -outer), FocusRing.innerWidth, FocusRing.inner);
}

} // namespace

// Uses the same colour choice as the plot, so other views can match its curve colours for a given
// index. The index wraps modulo the set's size.
QColor curveColour(std::size_t index, const QColor& background) {
    const ColourSet& colours = coloursOn(background);
    return colours[index % colours.size()];
}

// StrongFocus lets the arrow keys move the cursor, and mouse tracking delivers moves with no
// button pressed. paintEvent fills the whole rectangle itself, so the widget is marked opaque.
ResponsePlot::ResponsePlot(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Example: a cursor at 1 kHz on the old grid lands on the new grid point nearest 1 kHz, or is
// cleared when the new grid is empty.
void ResponsePlot::setData(PlotData data) {
    // The cursor stays at its frequency, as near as the new grid allows.
    const std::optional<double> hertz =
        cursorIndex ? std::optional(shown.frequencies[*cursorIndex]) : std::nullopt;
    shown = std::move(data);
    cursorIndex = hertz ? nearestPoint(shown.frequencies, *hertz) : std::nullopt;
    update();
    refreshReadout();
}

void ResponsePlot::setShowGroupDelay(bool show) {
    // An unchanged setting skips the repaint and the readout update.
    if (show == groupDelayShown) {
        return;
    }
    groupDelayShown = show;
    update();
    refreshReadout();
}

// After the frequency text come ": " and the levels of the leading curves, then either "; group
// delay" in ms or "; phase" for each curve. A level of NaN is left out, while an infinite level
// shows as the infinity sign. A phase must be finite to appear. Without a cursor the result is
// empty.
QString ResponsePlot::readout() const {
    if (!cursorIndex) {
        return {};
    }
    const std::size_t point = *cursorIndex;
    const QLocale locale;
    QString text = frequencyText(shown.frequencies[point], locale);
    QStringList levels;
    QStringList phases;
    for (const PlotCurve& curve : leadingCurves(shown)) {
        if (point < curve.level.size() && !std::isnan(curve.level[point])) {
            levels << curve.name + QLatin1Char(' ') + formatLevel(curve.level[point], locale);
        }
        if (point < curve.phase.size() && std::isfinite(curve.phase[point])) {
            phases << curve.name + QLatin1Char(' ') + formatPhase(curve.phase[point], locale);
        }
    }
    if (!levels.isEmpty()) {
        text += QStringLiteral(": ") + levels.join(QStringLiteral(", "));
    }
    if (groupDelayShown) {
        if (point < shown.groupDelay.size() && std::isfinite(shown.groupDelay[point])) {
            text += QStringLiteral("; group delay ") +
                    significant(shown.groupDelay[point] * MillisecondsPerSecond, SignificantDigits,
                                GroupDelayDecimals, locale) +
                    QStringLiteral(" ms");
        }
    } else if (!phases.isEmpty()) {
        text += QStringLiteral("; phase ") + phases.join(QStringLiteral(", "));
    }
    return text;
}

QPointF ResponsePlot::pointAt(double hertz, double decibels) const {
    // The scene is rebuilt for the current size, so the point matches what the last paint drew for
    // the same data, font and palette.
    const Scene scene = sceneFor(shown, groupDelayShown, size(), font(), palette());
    return {xAt(scene.upper, hertz), yAt(scene.upper, LevelAxis, decibels)};
}

QImage ResponsePlot::toImage(qreal ratio, QSize size) const {
    const QSize logical = size.isEmpty() ? this->size() : size;
    // The image is sized in device pixels: 720 by 480 at ratio 2 gives 1440 by 960.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(font());
    const Scene scene = sceneFor(shown, groupDelayShown, logical, font(), palette());
    // Exported images never show the cursor or the focus ring.
    ScenePainter(painter, scene, shown, groupDelayShown).paint(std::nullopt);
    return image;
}

QSize ResponsePlot::minimumSizeHint() const {
    return MinimumSize;
}

QSize ResponsePlot::sizeHint() const {
    return PreferredSize;
}

void ResponsePlot::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // This fill covers the whole rectangle, which the opaque-paint attribute set in the
    // constructor relies on.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const Scene scene = sceneFor(shown, groupDelayShown, size(), font(), palette());
    ScenePainter(painter, scene, shown, groupDelayShown).paint(cursorIndex);
    if (hasFocus()) {
        paintFocusRing(painter, rect());
    }
}

void ResponsePlot::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = shown.frequencies.size();
    // With no grid there is nothing to move to, so the key goes to the base class.
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The first step lands on the first design frequency, or mid-way along the axis.
    const auto start = [this, count]() -> std::size_t {
        if (!shown.designFrequencies.empty()) {
            // nearestPoint cannot be empty here, since count is above zero.
            return *nearestPoint(shown.frequencies, shown.designFrequencies.front());
        }
        return count / 2;
    };
    std::size_t target = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        // Without a cursor, Left and Right both go to the start point rather than stepping from
        // it. At either end, the index stays where it is.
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
    // The source is Keys, so a pointer leaving the plots does not clear a cursor the keyboard
    // placed.
    event->accept();
    moveCursor(target, CursorSource::Keys);
}

void ResponsePlot::mouseMoveEvent(QMouseEvent* event) {
    const Scene scene = sceneFor(shown, groupDelayShown, size(), font(), palette());
    const QPointF at = event->position();
    // x maps through the upper plot alone, since both plots share its left edge and width.
    if (scene.inPlots(at)) {
        moveCursor(nearestPoint(shown.frequencies, hertzAt(scene.upper, at.x())),
                   CursorSource::Pointer);
    } else if (cursorSource == CursorSource::Pointer) {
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

// Focus changes repaint so the focus ring appears or disappears.
void ResponsePlot::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void ResponsePlot::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void ResponsePlot::moveCursor(std::optional<std::size_t> point, CursorSource source) {
    // The source is recorded even when the point is unchanged, so hovering onto a keyboard
    // cursor's point makes it pointer-owned.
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
    // readoutChanged fires only when the text differs, including the change to an empty string
    // when the cursor is cleared.
    if (text != lastReadout) {
        lastReadout = text;
        emit readoutChanged(lastReadout);
    }
}

} // namespace pellix
