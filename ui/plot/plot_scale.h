// The scales of the response plot: where a frequency and a value lie in a plot's rectangle, the
// grid lines and labels of the axes, the curves' colours, and how the readout writes its numbers.
#pragma once

#include "calc/response/curves.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pellix::plot {

// The frequency axis spans the response's grid, whole decades and a bit: its lowest frequency is
// a power of ten.
inline constexpr double LowestFrequency = crossover::GridLowestFrequency;
inline constexpr double HighestFrequency = crossover::GridHighestFrequency;
inline constexpr double Decade = 10.0;
// Grid lines within each decade; the first is the labelled decade line.
inline constexpr std::array<double, 3> GridMultiples{1.0, 2.0, 5.0};

inline constexpr double TopLevel = 6.0; // dB
inline constexpr double BottomLevel = -30.0;
inline constexpr double LevelGrid = 3.0;
inline constexpr double LevelLabels = 6.0;

inline constexpr double HalfTurn = 180.0; // degrees
inline constexpr double FullTurn = 360.0;
inline constexpr double PhaseGrid = 45.0;
inline constexpr double PhaseLabels = 90.0;

inline constexpr double MillisecondsPerSecond = 1000.0;

inline constexpr int SignificantDigits = 3;
inline constexpr int GroupDelayDecimals = 3;

// Curve colours for light and dark backgrounds.
using ColourSet = std::array<QColor, 5>;

// The set whose colours stand out more from the background.
[[nodiscard]] const ColourSet& coloursOn(const QColor& background);

// Part of the way from one colour to another, opaque: opaque rectangles fill fastest.
[[nodiscard]] QColor blend(const QColor& from, const QColor& to, double share);

// A value rounded to a number of significant figures, with at most maxDecimals decimals.
[[nodiscard]] QString significant(double value, int digits, int maxDecimals, const QLocale& locale);
[[nodiscard]] QString formatLevel(double decibels, const QLocale& locale);
[[nodiscard]] QString formatPhase(double degrees, const QLocale& locale);

// An axis of values: its range, the step of its grid lines, and of its labels.
struct Axis {
    double low;
    double high;
    double grid;
    double labels;
    int decimals;
    bool signedLabels;

    [[nodiscard]] double span() const { return high - low; }
    bool operator==(const Axis&) const = default;
};

inline constexpr Axis LevelAxis{BottomLevel, TopLevel, LevelGrid, LevelLabels, 0, true};
inline constexpr Axis PhaseAxis{-HalfTurn, HalfTurn, PhaseGrid, PhaseLabels, 0, true};

// From zero to the longest delay, in steps of 1, 2 or 5 times a power of ten.
[[nodiscard]] Axis groupDelayAxis(const std::vector<double>& seconds);

// Calls visit with each multiple of step from the axis' low end to its high end.
template <typename Visit> void forEachStep(const Axis& axis, double step, Visit visit) {
    const auto count = static_cast<int>(std::round(axis.span() / step));
    for (int i = 0; i <= count; ++i) {
        visit(axis.low + step * i);
    }
}

[[nodiscard]] QString axisLabel(const Axis& axis, double value, const QLocale& locale);
[[nodiscard]] QString frequencyLabel(double hertz, const QLocale& locale);

// Calls visit(hertz, labelled) with each grid line of the frequency axis.
template <typename Visit> void forEachFrequencyLine(Visit visit) {
    for (double decade = LowestFrequency; decade < HighestFrequency; decade *= Decade) {
        for (const double multiple : GridMultiples) {
            if (decade * multiple <= HighestFrequency) {
                visit(decade * multiple, multiple == GridMultiples.front());
            }
        }
    }
}

[[nodiscard]] double xAt(const QRectF& area, double hertz);
[[nodiscard]] double hertzAt(const QRectF& area, double x);
[[nodiscard]] double yAt(const QRectF& area, const Axis& axis, double value);

// The grid point nearest a frequency on the logarithmic axis.
[[nodiscard]] std::optional<std::size_t> nearestPoint(const std::vector<double>& frequencies,
                                                      double hertz);

// Where the grid frequencies lie across an area: worked out once for every curve of a paint.
[[nodiscard]] std::vector<double> xsAt(const QRectF& area, const std::vector<double>& frequencies);

// The line through the values at the grid points lying at xs, each value scaled and shifted
// first; where a value is missing the line breaks (a point that is not a number).
[[nodiscard]] std::vector<QPointF> linePoints(std::span<const double> xs,
                                              const std::vector<double>& values, const QRectF& area,
                                              const Axis& axis, double scale = 1.0,
                                              double shift = 0.0);

// The lowest and highest finite values; the first above the second when there is none.
[[nodiscard]] std::pair<double, double> finiteRange(const std::vector<double>& values);

[[nodiscard]] bool finite(const QPointF& point);

// Adds the pieces of a line's segments that lie between top and bottom; a segment with an end
// that is not finite is left out.
void addVisibleSegments(QList<QLineF>& segments, std::span<const QPointF> points, double top,
                        double bottom);
// The same, a segment with an end at a point extendedPoints marks (a driver's data extended past
// their ends) added to `extended` instead.
void addVisibleSegments(QList<QLineF>& segments, QList<QLineF>& extended,
                        std::span<const QPointF> points, const std::vector<bool>& extendedPoints,
                        double top, double bottom);

} // namespace pellix::plot
