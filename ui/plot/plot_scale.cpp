/*
 * Turns plot values into text and positions: it picks the curve colours for a background, blends
 * colours, formats levels, phases, axis labels and frequencies, fits a group-delay axis to its
 * data, and maps frequency to x on a log scale and values to y. xAt and hertzAt invert each other
 * over the same span of decades. linePoints turns a curve's values into points at the grid's xs,
 * and addVisibleSegments clips each pair of neighbours to a plot's height with visiblePiece. Its
 * second form puts pieces that touch extended data in a list of their own.
 */
#include "ui/plot/plot_scale.h"

#include "calc/units.h"
#include "ui/look/contrast.h"

#include <QChar>
#include <algorithm>
#include <iterator>
#include <limits>

namespace pellix::plot {
namespace {

using crossover::units::Kilo;

// The delay range is cut into about this many steps before the step is rounded to a nice one.
constexpr double GroupDelayDivisions = 4.0;
constexpr double EmptyGroupDelayRange = 1.0; // ms
// The step is the first of these multiples of a power of ten that covers the rough step.
constexpr std::array<double, 4> NiceSteps{1.0, 2.0, 5.0, 10.0};

constexpr int LevelDecimals = 2;

// A value this many plot heights beyond the axis stands in for one further out, or infinite, so
// that a line towards it leaves the plot at the right place and no coordinate overflows.
constexpr double FarOffPlot = 1000.0;

// Curve colours for light and dark backgrounds: each stands at least 3:1 from white and from a
// dark grey alike, and no two share a hue. The fourth, for the sum, is neutral.
constexpr ColourSet LightBackgroundColours{QColor(0x1f, 0x5f, 0xbf), QColor(0x1a, 0x7f, 0x3c),
                                           QColor(0xc2, 0x54, 0x0a), QColor(0x30, 0x30, 0x30),
                                           QColor(0x8e, 0x3b, 0xa8)};
constexpr ColourSet DarkBackgroundColours{QColor(0x5a, 0xb4, 0xf0), QColor(0x46, 0xc8, 0x8c),
                                          QColor(0xf0, 0xa0, 0x3c), QColor(0xd8, 0xd8, 0xd8),
                                          QColor(0xd0, 0x90, 0xf0)};

// The lowest contrast any colour of the set has against the background; the worst colour decides.
double worstContrast(const ColourSet& colours, const QColor& background) {
    double worst = std::numeric_limits<double>::infinity();
    for (const QColor& colour : colours) {
        worst = std::min(worst, contrastRatio(colour, background));
    }
    return worst;
}

} // namespace

// A tie goes to the light-background set.
const ColourSet& coloursOn(const QColor& background) {
    return worstContrast(LightBackgroundColours, background) >=
                   worstContrast(DarkBackgroundColours, background)
               ? LightBackgroundColours
               : DarkBackgroundColours;
}

QColor blend(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](float a, float b) {
        return static_cast<float>(static_cast<double>(a) +
                                  (static_cast<double>(b) - static_cast<double>(a)) * share);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()));
}

// Rounds to the given significant figures, but keeps between zero and maxDecimals decimals. With 3
// digits, 12.345 gives 12.3, and 0.001234 with at most 2 decimals gives 0.00.
QString significant(double value, int digits, int maxDecimals, const QLocale& locale) {
    // NaN and infinity take the locale's own text.
    if (!std::isfinite(value)) {
        return locale.toString(value);
    }
    const auto decimalsFor = [digits, maxDecimals](double of) {
        const int exponent = of == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(of))));
        return std::clamp(digits - 1 - exponent, 0, maxDecimals);
    };
    const auto roundedTo = [value](int decimals) {
        const double scale = std::pow(Decade, decimals);
        return std::round(value * scale) / scale;
    };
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
    // An infinite level is written as the infinity sign, with the locale's minus sign when
    // negative.
    if (std::isinf(decibels)) {
        return (decibels < 0 ? locale.negativeSign() : QString()) + QChar(0x221e) + unit;
    }
    return significant(decibels, SignificantDigits, LevelDecimals, locale) + unit;
}

QString formatPhase(double degrees, const QLocale& locale) {
    // Wraps into half a turn either side of zero, then rounds to whole degrees. A small negative
    // phase that rounds to -0 is written as 0.
    const double wrapped = std::round(std::remainder(degrees, FullTurn));
    return locale.toString(wrapped == 0.0 ? 0.0 : wrapped, 'f', 0) + QChar(0xb0);
}

// Both bounds start at zero, so the axis always takes in zero. Non-finite delays are skipped. For
// 0 to 3.2 ms the rough step is 0.8, the first nice step covering it is 1, and the axis runs 0 to
// 4 in steps of 1.
Axis groupDelayAxis(const std::vector<double>& seconds) {
    double low = 0.0;
    double high = 0.0;
    for (const double delay : seconds) {
        if (std::isfinite(delay)) {
            low = std::min(low, delay * MillisecondsPerSecond);
            high = std::max(high, delay * MillisecondsPerSecond);
        }
    }
    // With no finite delay, or none away from zero, the range would be empty and its log
    // undefined.
    if (high <= low) {
        high = low + EmptyGroupDelayRange;
    }
    const double rough = (high - low) / GroupDelayDivisions;
    const double power = std::pow(Decade, std::floor(std::log10(rough)));
    double step = power * NiceSteps.back();
    for (const double multiple : NiceSteps) {
        if (power * multiple >= rough) {
            step = power * multiple;
            break;
        }
    }
    // Enough decimals to show the step: a step of 0.2 gives one, steps of 1 or more give none.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step))));
    // Both bounds are rounded outwards to whole steps. Grid and labels both use the step.
    return {
        std::floor(low / step) * step, std::ceil(high / step) * step, step, step, decimals, false};
}

QString axisLabel(const Axis& axis, double value, const QLocale& locale) {
    // A value within half a grid step of zero is shown as 0, so that a value stepped to about zero
    // never prints as a tiny or negative zero.
    const double shown = std::abs(value) < axis.grid / 2 ? 0.0 : value;
    const QString number = locale.toString(shown, 'f', axis.decimals);
    return axis.signedLabels && shown > 0 ? locale.positiveSign() + number : number;
}

// Below Kilo, whole hertz; from there up, whole thousands with a k, so 2000 gives "2k".
QString frequencyLabel(double hertz, const QLocale& locale) {
    return hertz < Kilo ? locale.toString(hertz, 'f', 0)
                        : locale.toString(hertz / Kilo, 'f', 0) + QLatin1Char('k');
}

// The frequency's share of the decades from LowestFrequency gives x. Frequencies outside the range
// land beyond the area's edges.
double xAt(const QRectF& area, double hertz) {
    const double decades = std::log10(HighestFrequency / LowestFrequency);
    return area.left() + area.width() * std::log10(hertz / LowestFrequency) / decades;
}

double hertzAt(const QRectF& area, double x) {
    const double decades = std::log10(HighestFrequency / LowestFrequency);
    return LowestFrequency * std::pow(Decade, (x - area.left()) / area.width() * decades);
}

// Values are held within FarOffPlot spans of the axis. On a 0 to 60 axis, minus infinity becomes
// -60000, well below the bottom but still finite.
double yAt(const QRectF& area, const Axis& axis, double value) {
    const double far = axis.span() * FarOffPlot;
    const double held = std::clamp(value, axis.low - far, axis.high + far);
    return area.top() + area.height() * (axis.high - held) / axis.span();
}

// Needs frequencies in ascending order. The nearer neighbour is judged by ratio, as on the log
// axis: 141 lies between 100 and 200 and goes to 100. A tie goes to the point above.
std::optional<std::size_t> nearestPoint(const std::vector<double>& frequencies, double hertz) {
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
    const bool belowIsNearer = std::log(hertz / *below) < std::log(*above / hertz);
    return static_cast<std::size_t>((belowIsNearer ? below : above) - frequencies.begin());
}

std::vector<double> xsAt(const QRectF& area, const std::vector<double>& frequencies) {
    std::vector<double> xs(frequencies.size());
    std::transform(frequencies.begin(), frequencies.end(), xs.begin(),
                   [&area](double hertz) { return xAt(area, hertz); });
    return xs;
}

// A NaN value stays a NaN point, so the segments beside it are dropped and the curve shows a gap.
// Infinities reach yAt and are held off the plot. Only as many points as the shorter input.
std::vector<QPointF> linePoints(std::span<const double> xs, const std::vector<double>& values,
                                const QRectF& area, const Axis& axis, double scale, double shift) {
    const std::size_t count = std::min(xs.size(), values.size());
    std::vector<QPointF> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double value = values[i] * scale + shift;
        points.emplace_back(xs[i], std::isnan(value) ? std::numeric_limits<double>::quiet_NaN()
                                                     : yAt(area, axis, value));
    }
    return points;
}

// With no finite value it returns infinity and minus infinity, so lowest > highest tells that the
// values are empty.
std::pair<double, double> finiteRange(const std::vector<double>& values) {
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

bool finite(const QPointF& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

namespace {

// The piece of a segment that lies between top and bottom; nothing for a segment with an end that
// is not finite.
std::optional<QLineF> visiblePiece(QPointF from, QPointF to, double top, double bottom) {
    if (!finite(from) || !finite(to)) {
        return std::nullopt;
    }
    const double rise = to.y() - from.y();
    // A level segment has no crossings: it is kept whole or dropped whole.
    if (rise == 0.0) {
        return from.y() >= top && from.y() <= bottom ? std::optional(QLineF(from, to))
                                                     : std::nullopt;
    }
    // Fractions along the segment where it crosses the top and the bottom lines. From y -10 to 30
    // with top 0 and bottom 20, the rise is 40, the top is crossed at 0.25 and the bottom at 0.75,
    // so the middle half is kept.
    const double atTop = (top - from.y()) / rise;
    const double atBottom = (bottom - from.y()) / rise;
    const double enter = std::max(0.0, std::min(atTop, atBottom));
    const double leave = std::min(1.0, std::max(atTop, atBottom));
    // The crossings fall outside the segment's own ends, so no part of it lies between the lines.
    if (enter > leave) {
        return std::nullopt;
    }
    return QLineF(from + (to - from) * enter, from + (to - from) * leave);
}

} // namespace

// Fewer than two points give no segment.
void addVisibleSegments(QList<QLineF>& segments, std::span<const QPointF> points, double top,
                        double bottom) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (const auto piece = visiblePiece(points[i - 1], points[i], top, bottom)) {
            segments << *piece;
        }
    }
}

void addVisibleSegments(QList<QLineF>& segments, QList<QLineF>& extended,
                        std::span<const QPointF> points, const std::vector<bool>& extendedPoints,
                        double top, double bottom) {
    // Points beyond the flags count as measured, so an empty flag list makes every piece measured.
    const auto isExtended = [&extendedPoints](std::size_t i) {
        return i < extendedPoints.size() && extendedPoints[i];
    };
    // A segment counts as extended if either of its ends is.
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (const auto piece = visiblePiece(points[i - 1], points[i], top, bottom)) {
            (isExtended(i - 1) || isExtended(i) ? extended : segments) << *piece;
        }
    }
}

} // namespace pellix::plot
