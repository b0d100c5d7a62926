/*
 * Turns a filter design into what the response tab shows, and shows it. responseFigures computes
 * curves for the chosen and the ideal parts, the tolerance band, the plot data, a summary line and
 * the design checks, all into one ResponseFigures. responseDataText writes the same figures as
 * tab-separated rows. ResponseTab::show takes a ResponseFigures by value and keeps it in shown,
 * then hands it to the plot and the labels. summary() and checks() read back what the labels hold.
 */
#include "build/response_tab.h"

#include "byte_view.h"
#include "calc/design_checks.h"
#include "figure_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace pellix {
namespace {

using crossover::Way;

// Indexed by crossover::indexOf(way); the static_assert keeps the names and the way count in step.
constexpr std::array WayNames{"High", "Mid", "Low", "Sum"};
static_assert(WayNames.size() == crossover::WayCount);

// Decimals in the copied response data.
constexpr int FrequencyDecimals = 2;
// Also used for the two band columns.
constexpr int LevelDecimals = 3;
constexpr int PhaseDecimals = 2;

// Gives one curve per way in AllWays order, so each way keeps its name and place. A way without
// computed results gets empty level and phase vectors instead of being dropped.
std::vector<PlotCurve> plotCurves(const crossover::ResponseCurves& curves) {
    std::vector<PlotCurve> plotted;
    for (const Way way : crossover::AllWays) {
        PlotCurve curve{QString::fromLatin1(WayNames[crossover::indexOf(way)]), {}, {}};
        if (const auto& computed = curves.way(way)) {
            curve.level = computed->levelDb;
            curve.phase = computed->phaseDegrees;
        }
        plotted.push_back(std::move(curve));
    }
    return plotted;
}

// The percentage is the width between the two band percentiles: percentiles 1 and 99 would read as
// 98 % of builds.
QString summaryLine(crossover::PartsChoice choice, const crossover::LevelExtremes& sum,
                    const crossover::LevelExtremes& band, const QLocale& locale) {
    return QStringLiteral("Sum with %1 parts: %2 (20 Hz to 20 kHz); %3 % of builds within %4 and "
                          "%5 dB.")
        .arg(choiceWord(choice), extremesText(sum, locale),
             locale.toString(crossover::BandHighPercentile - crossover::BandLowPercentile),
             signedDecimals(band.smallestDb, locale), signedDecimals(band.largestDb, locale));
}

QString emptyPlotText() {
    return QStringLiteral("No section has results yet: type a component and a cut-off frequency "
                          "in the main window.");
}

} // namespace

QString inversionLine() {
    return QStringLiteral("All outputs are inverted by the input buffer; the three ways are in "
                          "phase with each other.");
}

// The band comes only from the chosen parts; the ideal parts give just a comparison curve. The
// summary stays empty unless both the sum extremes and the band exist, and show() then hides its
// label.
ResponseFigures responseFigures(const crossover::FilterDesign& design,
                                crossover::PartsChoice choice, const QLocale& locale) {
    ResponseFigures figures;
    const auto chosenParts = crossover::filterParts(design.sections, crossover::setOf(choice));
    const auto idealParts = crossover::filterParts(design.sections, crossover::PartSet::Ideal);
    figures.chosen = crossover::responseCurves(chosenParts);
    figures.ideal = crossover::responseCurves(idealParts);
    figures.band = crossover::toleranceBand(chosenParts, choice);

    // The curves and the band are indexed on this same grid, so the plot's frequencies are copied
    // from it.
    const auto grid = crossover::responseGrid();
    PlotData& plot = figures.plot;
    plot.frequencies.assign(grid.begin(), grid.end());
    plot.chosen = plotCurves(figures.chosen);
    plot.ideal = plotCurves(figures.ideal);
    // Without a band, bandLow, bandHigh and bandPercentiles are left empty.
    if (figures.band) {
        plot.bandLow = figures.band->lowDb;
        plot.bandHigh = figures.band->highDb;
        plot.bandPercentiles = {crossover::BandLowPercentile, crossover::BandHighPercentile};
    }
    plot.groupDelay = figures.chosen.sumGroupDelay;
    // Only sections that exist add a design-frequency marker.
    for (const auto& section : chosenParts.sections) {
        if (section) {
            plot.designFrequencies.push_back(section->frequency);
        }
    }
    plot.emptyText = emptyPlotText();

    const auto sum = crossover::sumExtremes(chosenParts);
    if (sum && figures.band) {
        figures.summary = summaryLine(choice, *sum, crossover::bandExtremes(*figures.band), locale);
    }
    // The checks get the locale's decimal point as UTF-8 bytes. The QByteArray outlives the view
    // passed in for the whole loop.
    const QByteArray separator = locale.decimalPoint().toUtf8();
    for (const auto& line : crossover::designChecks(design, choice, view(separator))) {
        figures.checks << QString::fromStdString(line);
    }
    return figures;
}

// Each row follows the header: frequency, the chosen level of High, Mid, Low and Sum, the sum
// phase, the ideal sum level, then band low and high. A missing curve, or an index past a curve's
// length, gives an empty cell so the nine columns stay aligned.
QString responseDataText(const ResponseFigures& figures, const QLocale& locale) {
    QString text = QStringLiteral("Hz\tHigh dB\tMid dB\tLow dB\tSum dB\tSum phase deg\tIdeal sum "
                                  "dB\tSum 1 % dB\tSum 99 % dB\n");
    const auto grid = crossover::responseGrid();
    const auto cell = [&locale](const std::optional<crossover::Curve>& curve, std::size_t i,
                                bool phase, int places) {
        if (!curve) {
            return QString();
        }
        const auto& values = phase ? curve->phaseDegrees : curve->levelDb;
        return i < values.size() ? locale.toString(values[i], 'f', places) : QString();
    };
    for (std::size_t i = 0; i < grid.size(); ++i) {
        QStringList row{locale.toString(grid[i], 'f', FrequencyDecimals)};
        for (const Way way : crossover::AllWays) {
            row << cell(figures.chosen.way(way), i, false, LevelDecimals);
        }
        row << cell(figures.chosen.way(Way::Sum), i, true, PhaseDecimals);
        row << cell(figures.ideal.way(Way::Sum), i, false, LevelDecimals);
        if (figures.band) {
            row << locale.toString(figures.band->lowDb[i], 'f', LevelDecimals)
                << locale.toString(figures.band->highDb[i], 'f', LevelDecimals);
        } else {
            // Two empty cells stand in for the band columns, so rows without a band still have
            // nine fields.
            row << QString() << QString();
        }
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

ResponseTab::ResponseTab(QWidget* parent)
    : QWidget(parent), responsePlot(new ResponsePlot(this)),
      groupDelay(new QCheckBox(QStringLiteral("Group delay of the sum"), this)),
      readout(new QLabel(this)), summaryLabel(new QLabel(this)), checksLabel(new QLabel(this)) {
    responsePlot->setObjectName(QStringLiteral("responsePlot"));
    responsePlot->setAccessibleName(QStringLiteral("Response"));
    groupDelay->setObjectName(QStringLiteral("groupDelay"));
    readout->setObjectName(QStringLiteral("readout"));
    summaryLabel->setObjectName(QStringLiteral("summary"));
    checksLabel->setObjectName(QStringLiteral("checks"));
    // Plain text keeps summary and check wording from being read as markup; selection lets the
    // user copy it.
    for (QLabel* label : {readout, summaryLabel, checksLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

    auto* controls = new QHBoxLayout;
    controls->addWidget(readout, 1);
    controls->addWidget(groupDelay);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(responsePlot, 1);
    layout->addLayout(controls);
    layout->addWidget(summaryLabel);
    layout->addWidget(checksLabel);

    // The check box switches the group-delay display, and the plot's readout drives the label
    // directly.
    connect(groupDelay, &QCheckBox::toggled, responsePlot, &ResponsePlot::setShowGroupDelay);
    connect(responsePlot, &ResponsePlot::readoutChanged, readout, &QLabel::setText);
    setTabOrder(responsePlot, groupDelay);
}

// The summary label adds the inversion line beneath the summary and is hidden when the summary is
// empty. The accessible description gets the summary alone. The readout is reread after setData so
// it reflects the new data.
void ResponseTab::show(ResponseFigures newFigures) {
    shown = std::move(newFigures);
    responsePlot->setData(shown.plot);
    const QString summaryText =
        shown.summary.isEmpty() ? QString() : shown.summary + QLatin1Char('\n') + inversionLine();
    summaryLabel->setText(summaryText);
    summaryLabel->setVisible(!summaryText.isEmpty());
    responsePlot->setAccessibleDescription(shown.summary);
    checksLabel->setText(shown.checks.join(QLatin1Char('\n')));
    checksLabel->setVisible(!shown.checks.isEmpty());
    readout->setText(responsePlot->readout());
}

// Returns the label text, which includes the inversion line, not shown.summary.
QString ResponseTab::summary() const {
    return summaryLabel->text();
}

QString ResponseTab::checks() const {
    return checksLabel->text();
}

} // namespace pellix
