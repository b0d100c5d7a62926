// The response of the whole filter as the Build window shows it: the level of each output and of
// their sum against frequency above, their phase or the sum's group delay below, with a cursor
// that reads the values at one frequency out, under the pointer or moved by the arrow keys.
#pragma once

#include "ui/plot/plot_scale.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPalette>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace pellix {

struct PlotCurve {
    QString name;              // "High", "Mid", "Low", "Sum"
    std::vector<double> level; // dB, one per frequency; empty = curve absent
    std::vector<double> phase; // degrees, unwrapped; may be empty
    // Per frequency, whether the curve there rests on a driver's data extended past their ends:
    // drawn dashed. Empty: nowhere.
    std::vector<bool> extended = {};
};

// Whether a curve rests on extended data at a frequency's index.
[[nodiscard]] inline bool extendedAt(const PlotCurve& curve, std::size_t index) {
    return index < curve.extended.size() && curve.extended[index];
}

// What the plot shows. Curves take colours in the order they come in `chosen`; an ideal curve
// takes the colour of the chosen curve of its name. The band and the group delay belong to the
// sum, which comes last: they take the colour of the last curve.
struct PlotData {
    std::vector<double> frequencies;       // Hz, ascending, log-spaced 10 Hz..40 kHz
    std::vector<PlotCurve> chosen;         // the chosen parts' curves: solid lines
    std::vector<PlotCurve> ideal;          // the ideal values' curves: thin, dashed
    std::vector<double> bandLow, bandHigh; // the sum's tolerance band (dB), may be empty
    // The percentiles the band spans at each frequency, for the legend; nothing: not known.
    std::optional<std::pair<double, double>> bandPercentiles;
    std::vector<double> groupDelay; // the sum's group delay (s), may be empty
    // How the group delay was read, for the legend ("phase smoothed over 1/3 octave"); empty:
    // exactly, from the phase's slope.
    QString groupDelayNote;
    std::vector<double> designFrequencies; // vertical marks (Hz)
    QString emptyText;                     // shown centred when there is no curve at all
    // The upper plot's title, and whether its level axis follows the data (the acoustic
    // response, at a loudness of its own) rather than spanning the filter's levels.
    QString levelTitle = QStringLiteral("Level (dB)");
    bool levelFollowsData = false;
    // The acoustic response: its curves are each way's and the sum's as heard, the ideal values'
    // the sum alone; Copy response data writes its own columns.
    bool acoustic = false;
};

// The colour of the index-th curve on a background: one of two sets, whichever stands out more
// from it, so that the curves read on light and dark desktops alike.
[[nodiscard]] QColor curveColour(std::size_t index, const QColor& background);

class ResponsePlot : public QWidget {
    Q_OBJECT

  public:
    explicit ResponsePlot(QWidget* parent = nullptr);

    void setData(PlotData data);
    [[nodiscard]] const PlotData& data() const { return shown; }

    // The lower plot shows the sum's group delay instead of the phase of the chosen curves.
    void setShowGroupDelay(bool show);
    [[nodiscard]] bool showsGroupDelay() const { return groupDelayShown; }

    // The values at the cursor ("1.00 kHz: High -6.02 dB, ...; phase High 90°, ..."), empty
    // while there is no cursor.
    [[nodiscard]] QString readout() const;
    // The grid point the cursor stands on, if any.
    [[nodiscard]] std::optional<std::size_t> cursorPoint() const { return cursorIndex; }

    // Where a level at a frequency lies in the upper plot, in the widget's coordinates.
    [[nodiscard]] QPointF pointAt(double hertz, double decibels) const;

    // The plots as they are now, without cursor and focus frame, for copying as a picture: size
    // in device-independent pixels (the widget's own size when empty) at the given pixel ratio.
    [[nodiscard]] QImage toImage(qreal ratio = 2, QSize size = {}) const;

    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override;

  signals:
    void readoutChanged(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    enum class CursorSource { Keys, Pointer };

    void moveCursor(std::optional<std::size_t> point, CursorSource source);
    void refreshReadout();

    // What the fixed layer (grid, axis labels, legend) was drawn for: the widget's size, pixel
    // ratio, palette, font and locale, and what the scene puts there (the lower plot's axis and
    // title, the legend's entries and places).
    struct FixedLayerKey {
        QSize size;
        qreal ratio = 0;
        QPalette palette;
        QFont font;
        QString locale;
        bool groupDelay = false;
        plot::Axis levelAxis{};
        QString levelTitle;
        plot::Axis lowerAxis{};
        std::vector<std::tuple<int, QRgb, QString, QPointF>> legend;

        bool operator==(const FixedLayerKey&) const = default;
    };

    PlotData shown;
    // The fixed layer as last drawn: only the curves change while one types.
    QPixmap fixedLayer;
    FixedLayerKey fixedLayerKey;
    bool groupDelayShown = false;
    std::optional<std::size_t> cursorIndex;
    CursorSource cursorSource = CursorSource::Keys;
    QString lastReadout;
};

} // namespace pellix
