// The Build window's Response tab: the plots of the whole filter with the chosen parts and the
// ideal values, the sum's tolerance band, a readout of the cursor, the summary of the sum and the
// design's checks.
#pragma once

#include "calc/filter/circuit.h"
#include "ui/plot/response_plot.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace pellix {

class SteadyLabel;
class SteadyTexts;

// Everything the tab shows for a design and a choice of parts. The curves, the band and the
// group delay are held once, in the plot's data: the plot draws them and Copy response data
// copies them.
struct ResponseFigures {
    PlotData plot;
    QString summary; // empty until all four sections have results
    QStringList checks;
    // Whether the line on the buffer's inversion follows the summary: it speaks of the electrical
    // outputs as wired, none inverted by its trims.
    bool inversionNote = true;
    // Whether the ways end in level stages, which undo the buffer's inversion.
    bool levelStages = false;
};

// The built filter's response as the tab shows it, worded in the locale.
[[nodiscard]] ResponseFigures responseFigures(const crossover::BuiltFilter& built,
                                              const QLocale& locale);

// The plotted curves as tab-separated text under one header line, a row per grid point.
[[nodiscard]] QString responseDataText(const PlotData& data, const QLocale& locale);

// The line under the summary: what the buffer does to every output.
[[nodiscard]] QString inversionLine(bool levelStages = false);

class ResponseTab : public QWidget {
    Q_OBJECT

  public:
    explicit ResponseTab(QWidget* parent = nullptr);

    void show(ResponseFigures figures);
    [[nodiscard]] ResponsePlot* plot() const { return responsePlot; }
    [[nodiscard]] QString summary() const;
    [[nodiscard]] QString checks() const;
    // Whether the Acoustic view is chosen rather than the Electrical.
    [[nodiscard]] bool acoustic() const;

  signals:
    void viewChanged();

  private:
    QRadioButton* electricalView;
    QRadioButton* acousticView;
    ResponsePlot* responsePlot;
    QCheckBox* groupDelay;
    QLabel* readout;
    SteadyTexts* texts;
    SteadyLabel* summaryLabel;
    SteadyLabel* checksLabel;
};

} // namespace pellix
