/*
 * Turns a built filter's computed figures into what the Response tab shows, and lays the tab out.
 * responseFigures fills PlotData with the grid, the chosen and ideal curves, the tolerance band,
 * the group delay and the design frequencies, and words the summary and checks in the locale.
 * responseDataText writes that same PlotData as tab-separated rows, in an acoustic or an
 * electrical column set. ResponseTab holds the view buttons, the plot, the readout, the group
 * delay box and the steady texts. show() hands one ResponseFigures to all of them. viewChanged is
 * only emitted, so the caller must build new figures and call show() again.
 */
#include "ui/build_window/response_tab.h"

#include "calc/response/curves.h"
#include "calc/response/filter_figures.h"
#include "calc/response/tolerance_band.h"
#include "ui/build_window/steady_texts.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace pellix {
namespace {

using crossover::Way;

// Decimals in the copied response data.
constexpr int FrequencyDecimals = 2;
constexpr int LevelDecimals = 3;
constexpr int PhaseDecimals = 2;

// Gives one entry for each way, in AllWays order, named by the way. A way without computed results
// keeps empty level, phase and extended vectors, so the entry is still there for the copy
// functions to index by way.
std::vector<PlotCurve> plotCurves(const crossover::ResponseCurves& curves) {
    std::vector<PlotCurve> plotted;
    for (const Way way : crossover::AllWays) {
        PlotCurve curve{fromView(crossover::wayName(way)), {}, {}, {}};
        if (const auto& computed = curves.way(way)) {
            curve.level = computed->levelDb;
            curve.phase = computed->phaseDegrees;
            curve.extended = computed->extended;
        }
        plotted.push_back(std::move(curve));
    }
    return plotted;
}

// The share of builds between the two percentiles. For example, percentiles of 5 and 95 would give
// 90.
QString bandShare(const QLocale& locale) {
    return locale.toString(crossover::BandHighPercentile - crossover::BandLowPercentile);
}

// The acoustic wording covers a computed frequency region rather than the whole audible range. It
// gives the deviation extremes, the mean to one decimal, and the band limits with their signs.
QString acousticSummaryLine(crossover::PartsChoice choice, crossover::FrequencyRange region,
                            const crossover::RegionFigures& figures,
                            const crossover::LevelExtremes& band, const QLocale& locale) {
    constexpr int MeanDecimals = 1;
    return QStringLiteral(
               "Acoustic sum with %1 parts from %2 to %3: %4 about %5 dB; %6 % of builds "
               "within %7 and %8 dB.")
        .arg(choiceWord(choice), frequencyText(region.lowest, locale),
             frequencyText(region.highest, locale), extremesText(figures.deviations, locale),
             locale.toString(figures.meanDb, 'f', MeanDecimals), bandShare(locale),
             signedDecimals(band.smallestDb, locale), signedDecimals(band.largestDb, locale));
}

// The electrical wording states the sum's extremes over the audible range text and has no mean.
QString summaryLine(crossover::PartsChoice choice, const crossover::LevelExtremes& sum,
                    const crossover::LevelExtremes& band, const QLocale& locale) {
    return QStringLiteral("Sum with %1 parts: %2 (%3); %4 % of builds within %5 and %6 dB.")
        .arg(choiceWord(choice), extremesText(sum, locale), audibleRangeText(locale),
             bandShare(locale), signedDecimals(band.smallestDb, locale),
             signedDecimals(band.largestDb, locale));
}

} // namespace

namespace {

// The plot shows this when none of its curves has data.
QString emptyPlotText() {
    return QStringLiteral("No section has results yet: type a component and a cut-off frequency "
                          "in the main window.");
}

} // namespace

QString inversionLine(bool levelStages) {
    if (levelStages) {
        return QStringLiteral("The level stages invert the input buffer's inversion: every output "
                              "is in phase with the input, and the three ways with each other.");
    }
    return QStringLiteral("All outputs are inverted by the input buffer; the three ways are in "
                          "phase with each other.");
}

// The locale's decimal separator is passed as a view into this local QByteArray. The array lives
// until the function returns, so it outlives the filterFigures call that uses it.
ResponseFigures responseFigures(const crossover::BuiltFilter& built, const QLocale& locale) {
    const QByteArray separator = locale.decimalPoint().toUtf8();
    crossover::FilterFigures computed = crossover::filterFigures(built, view(separator));
    const crossover::WayOutputs& outputs = built.chosen.outputs();
    ResponseFigures figures;
    figures.levelStages = computed.levelStages;
    figures.inversionNote = computed.inversionNote;

    // Every curve and band vector is indexed by the position of its point on this grid.
    const auto grid = crossover::responseGrid();
    PlotData& plot = figures.plot;
    plot.frequencies.assign(grid.begin(), grid.end());
    plot.chosen = plotCurves(computed.chosen);
    plot.ideal = plotCurves(computed.ideal);
    // In the acoustic view, each ideal curve except the sum is emptied, so the ideal sum is the
    // only ideal curve kept. The level axis follows the data. The dB SPL title is set only when at
    // least one driver is present; otherwise the plot keeps its own title.
    if (outputs.acoustic) {
        // Of the ideal values, the sum alone.
        for (PlotCurve& curve : plot.ideal) {
            if (curve.name != fromView(crossover::SumName)) {
                curve.level.clear();
                curve.phase.clear();
            }
        }
        plot.acoustic = true;
        plot.levelFollowsData = true;
        const bool anyDriver = std::any_of(outputs.drivers.begin(), outputs.drivers.end(),
                                           [](const auto& d) { return d != nullptr; });
        if (anyDriver) {
            plot.levelTitle = QStringLiteral("Level (dB SPL)");
        }
    }
    // The band percentiles are set only together with the band data, so that the plot can label
    // the curves it draws.
    if (computed.band) {
        plot.bandLow = std::move(computed.band->lowDb);
        plot.bandHigh = std::move(computed.band->highDb);
        plot.bandPercentiles = {crossover::BandLowPercentile, crossover::BandHighPercentile};
    }
    plot.groupDelay = std::move(computed.chosen.sumGroupDelay);
    // The smoothing note is added only when the sum's group delay was smoothed.
    if (computed.chosen.groupDelaySmoothed) {
        plot.groupDelayNote = QString::fromStdString(crossover::groupDelaySmoothingText());
    }
    // Sections without a result are skipped, so this list can have fewer entries than there are
    // sections.
    for (const auto& section : built.chosen.sections) {
        if (section) {
            plot.designFrequencies.push_back(section->frequency);
        }
    }
    plot.emptyText = emptyPlotText();

    // The acoustic region wording wins when both a region and its figures exist; otherwise the
    // electrical wording needs the sum. With no band figures, or neither case, the summary stays
    // empty, and show() then adds no inversion line.
    if (computed.bandFigures) {
        if (computed.regionFigures && computed.region) {
            figures.summary =
                acousticSummaryLine(built.choice, *computed.region, *computed.regionFigures,
                                    *computed.bandFigures, locale);
        } else if (computed.sum) {
            figures.summary =
                summaryLine(built.choice, *computed.sum, *computed.bandFigures, locale);
        }
    }
    for (const auto& line : computed.checks) {
        figures.checks << QString::fromStdString(line);
    }
    return figures;
}

namespace {

// The acoustic view's columns: each way's and the sum's level, then their phases, then the band.
QString acousticDataText(const PlotData& data, const QLocale& locale) {
    QStringList header{QStringLiteral("Hz")};
    for (const Way way : crossover::AllWays) {
        header << fromView(crossover::wayName(way)) + QStringLiteral(" dB");
    }
    for (const Way way : crossover::AllWays) {
        header << fromView(crossover::wayName(way)) + QStringLiteral(" phase deg");
    }
    for (const double percentile : {crossover::BandLowPercentile, crossover::BandHighPercentile}) {
        header << QStringLiteral("Sum %1 % dB").arg(QString::number(percentile));
    }
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // A cell is left empty when i is past the end of its vector, as with a way that has no
    // results. Rows therefore always keep the header's column count.
    const auto cell = [&locale](const std::vector<double>& values, std::size_t i, int places) {
        return i < values.size() && std::isfinite(values[i])
                   ? locale.toString(values[i], 'f', places)
                   : QString();
    };
    // One row for each grid frequency: the levels of all ways, then their phases, then the low and
    // high band limits.
    for (std::size_t i = 0; i < data.frequencies.size(); ++i) {
        QStringList row{locale.toString(data.frequencies[i], 'f', FrequencyDecimals)};
        for (const Way way : crossover::AllWays) {
            row << cell(data.chosen[crossover::indexOf(way)].level, i, LevelDecimals);
        }
        for (const Way way : crossover::AllWays) {
            row << cell(data.chosen[crossover::indexOf(way)].phase, i, PhaseDecimals);
        }
        row << cell(data.bandLow, i, LevelDecimals) << cell(data.bandHigh, i, LevelDecimals);
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString responseDataText(const PlotData& data, const QLocale& locale) {
    if (data.acoustic) {
        return acousticDataText(data, locale);
    }
    // The electrical table has each way's level, then the sum's phase only, the ideal sum level
    // and the two band limits.
    QString text = QStringLiteral("Hz\tHigh dB\tMid dB\tLow dB\tSum dB\tSum phase deg\tIdeal sum "
                                  "dB\tSum %1 % dB\tSum %2 % dB\n")
                       .arg(QString::number(crossover::BandLowPercentile),
                            QString::number(crossover::BandHighPercentile));
    // A value that is missing or not finite leaves its cell empty.
    const auto cell = [&locale](const std::vector<double>& values, std::size_t i, int places) {
        return i < values.size() && std::isfinite(values[i])
                   ? locale.toString(values[i], 'f', places)
                   : QString();
    };
    // The index is unchecked. The vectors must hold an entry for every way, as plotCurves builds
    // them.
    const auto curve = [](const std::vector<PlotCurve>& curves, Way way) -> const PlotCurve& {
        return curves[crossover::indexOf(way)];
    };
    for (std::size_t i = 0; i < data.frequencies.size(); ++i) {
        QStringList row{locale.toString(data.frequencies[i], 'f', FrequencyDecimals)};
        for (const Way way : crossover::AllWays) {
            row << cell(curve(data.chosen, way).level, i, LevelDecimals);
        }
        row << cell(curve(data.chosen, Way::Sum).phase, i, PhaseDecimals);
        // The ideal curves are not emptied in the electrical view, so the ideal sum can be read
        // here.
        row << cell(curve(data.ideal, Way::Sum).level, i, LevelDecimals);
        row << cell(data.bandLow, i, LevelDecimals) << cell(data.bandHigh, i, LevelDecimals);
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// summaryLabel and checksLabel are read from texts, which works only because texts is declared
// before them in the class.
ResponseTab::ResponseTab(QWidget* parent)
    : QWidget(parent), electricalView(new QRadioButton(QStringLiteral("Electrical"), this)),
      acousticView(new QRadioButton(QStringLiteral("Acoustic"), this)),
      responsePlot(new ResponsePlot(this)),
      groupDelay(new QCheckBox(QStringLiteral("Group delay of the sum"), this)),
      readout(new QLabel(this)), texts(new SteadyTexts(this)), summaryLabel(texts->summary),
      checksLabel(texts->checks) {
    responsePlot->setObjectName(QStringLiteral("responsePlot"));
    responsePlot->setAccessibleName(QStringLiteral("Response"));
    groupDelay->setObjectName(QStringLiteral("groupDelay"));
    readout->setObjectName(QStringLiteral("readout"));
    summaryLabel->setObjectName(QStringLiteral("summary"));
    checksLabel->setObjectName(QStringLiteral("checks"));
    // Plain text keeps figures and names from being read as markup. Selectable text lets the user
    // copy the summary and checks.
    for (QLabel* label : std::initializer_list<QLabel*>{readout, summaryLabel, checksLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    auto* controls = new QHBoxLayout;
    controls->addWidget(readout, 1);
    controls->addWidget(groupDelay);
    electricalView->setObjectName(QStringLiteral("electricalView"));
    acousticView->setObjectName(QStringLiteral("acousticView"));
    // The button group makes the two views exclusive, and the Electrical view is chosen at start.
    electricalView->setChecked(true);
    auto* views = new QButtonGroup(this);
    views->addButton(electricalView);
    views->addButton(acousticView);
    auto* viewChoice = new QHBoxLayout;
    viewChoice->addWidget(electricalView);
    viewChoice->addWidget(acousticView);
    viewChoice->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(viewChoice);
    layout->addWidget(responsePlot, 1);
    layout->addLayout(controls);
    layout->addWidget(texts);

    connect(groupDelay, &QCheckBox::toggled, responsePlot, &ResponsePlot::setShowGroupDelay);
    connect(responsePlot, &ResponsePlot::readoutChanged, readout, &QLabel::setText);
    // toggled fires both when Acoustic becomes checked and when it is unchecked, so viewChanged
    // fires once for each switch of view.
    connect(acousticView, &QRadioButton::toggled, this, &ResponseTab::viewChanged);
    setTabOrder(electricalView, acousticView);
    setTabOrder(acousticView, responsePlot);
    setTabOrder(responsePlot, groupDelay);
}

bool ResponseTab::acoustic() const {
    return acousticView->isChecked();
}

// The plot takes its new data first, so the readout read at the end describes the new curves and
// not the old ones.
void ResponseTab::show(ResponseFigures figures) {
    responsePlot->setData(std::move(figures.plot));
    // An empty summary gives an empty text, and SteadyLabel hides the label for it. Otherwise the
    // inversion line follows on its own line whenever inversionNote is set.
    const QString summaryText =
        figures.summary.isEmpty()
            ? QString()
            : figures.summary + (figures.inversionNote
                                     ? QLatin1Char('\n') + inversionLine(figures.levelStages)
                                     : QString());
    summaryLabel->setSteadyText(summaryText);
    // The accessible description carries the summary without the inversion line.
    responsePlot->setAccessibleDescription(figures.summary);
    checksLabel->setSteadyText(figures.checks.join(QLatin1Char('\n')));
    // place() runs once both texts are set, so the two labels are laid out together in a single
    // pass.
    texts->place();
    readout->setText(responsePlot->readout());
}

// This returns the shown text, which includes the inversion line when one was added.
QString ResponseTab::summary() const {
    return summaryLabel->text();
}

QString ResponseTab::checks() const {
    return checksLabel->text();
}

} // namespace pellix
