#include "ui/build_window/response_tab.h"

#include "calc/design_checks.h"
#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/tolerance_band.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace pellix {
namespace {

using crossover::Way;

// Decimals in the copied response data.
constexpr int FrequencyDecimals = 2;
constexpr int LevelDecimals = 3;
constexpr int PhaseDecimals = 2;

std::vector<PlotCurve> plotCurves(const crossover::ResponseCurves& curves) {
    std::vector<PlotCurve> plotted;
    for (const Way way : crossover::AllWays) {
        PlotCurve curve{fromView(crossover::wayName(way)), {}, {}};
        if (const auto& computed = curves.way(way)) {
            curve.level = computed->levelDb;
            curve.phase = computed->phaseDegrees;
        }
        plotted.push_back(std::move(curve));
    }
    return plotted;
}

QString summaryLine(crossover::PartsChoice choice, const crossover::LevelExtremes& sum,
                    const crossover::LevelExtremes& band, const QLocale& locale) {
    return QStringLiteral("Sum with %1 parts: %2 (%3); %4 % of builds within %5 and %6 dB.")
        .arg(choiceWord(choice), extremesText(sum, locale), audibleRangeText(locale),
             locale.toString(crossover::BandHighPercentile - crossover::BandLowPercentile),
             signedDecimals(band.smallestDb, locale), signedDecimals(band.largestDb, locale));
}

} // namespace

// A word-wrapped label under the plot whose height the layout does not work out on every pass:
// it takes the height its text needs when the text is set, and gives height back only when the
// text's number of lines or the label's width changes. Figures in the text change their length as
// one types and would make a line wrap and unwrap, and the plot above jump by a line.
class SteadyLabel : public QLabel {
  public:
    explicit SteadyLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    void setSteadyText(const QString& shown) {
        if (shown == text()) {
            return;
        }
        const qsizetype lines = shown.count(QLatin1Char('\n'));
        const bool reshaped = lines != shownLines;
        shownLines = lines;
        setText(shown);
        fit(reshaped);
    }

    // Once shown, the height is set here, and the layout need not ask for it.
    [[nodiscard]] bool hasHeightForWidth() const override { return !steady; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) {
            fit(true);
        }
    }

  private:
    void fit(bool mayShrink) {
        // Until the label is shown, the layout asks for its height as for any word-wrapped label,
        // so that the window opens as it always has.
        if (!isVisible()) {
            return;
        }
        // A label's height for a width is never less than its minimum height.
        if (mayShrink || !steady) {
            steady = true;
            setMinimumHeight(0);
            setFixedHeight(heightForWidth(width()));
            return;
        }
        const int needed = heightForWidth(width());
        if (needed > maximumHeight()) {
            setFixedHeight(needed);
        }
    }

    bool steady = false;
    qsizetype shownLines = -1;
};

namespace {

QString emptyPlotText() {
    return QStringLiteral("No section has results yet: type a component and a cut-off frequency "
                          "in the main window.");
}

} // namespace

QString inversionLine() {
    return QStringLiteral("All outputs are inverted by the input buffer; the three ways are in "
                          "phase with each other.");
}

ResponseFigures responseFigures(const crossover::FilterDesign& design,
                                crossover::PartsChoice choice, const QLocale& locale) {
    ResponseFigures figures;
    const auto chosenParts = crossover::filterParts(design.sections, crossover::setOf(choice));
    const auto idealParts = crossover::filterParts(design.sections, crossover::PartSet::Ideal);
    auto chosen = crossover::responseCurves(chosenParts);
    const auto band = crossover::toleranceBand(chosenParts, choice);

    const auto grid = crossover::responseGrid();
    PlotData& plot = figures.plot;
    plot.frequencies.assign(grid.begin(), grid.end());
    plot.chosen = plotCurves(chosen);
    plot.ideal = plotCurves(crossover::responseCurves(idealParts));
    if (band) {
        plot.bandLow = band->lowDb;
        plot.bandHigh = band->highDb;
        plot.bandPercentiles = {crossover::BandLowPercentile, crossover::BandHighPercentile};
    }
    plot.groupDelay = std::move(chosen.sumGroupDelay);
    for (const auto& section : chosenParts.sections) {
        if (section) {
            plot.designFrequencies.push_back(section->frequency);
        }
    }
    plot.emptyText = emptyPlotText();

    const auto sum = crossover::sumExtremes(chosenParts);
    if (sum && band) {
        figures.summary = summaryLine(choice, *sum, crossover::bandExtremes(*band), locale);
    }
    const QByteArray separator = locale.decimalPoint().toUtf8();
    for (const auto& line : crossover::designChecks(design, choice, view(separator))) {
        figures.checks << QString::fromStdString(line);
    }
    return figures;
}

QString responseDataText(const PlotData& data, const QLocale& locale) {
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
    const auto curve = [](const std::vector<PlotCurve>& curves, Way way) -> const PlotCurve& {
        return curves[crossover::indexOf(way)];
    };
    for (std::size_t i = 0; i < data.frequencies.size(); ++i) {
        QStringList row{locale.toString(data.frequencies[i], 'f', FrequencyDecimals)};
        for (const Way way : crossover::AllWays) {
            row << cell(curve(data.chosen, way).level, i, LevelDecimals);
        }
        row << cell(curve(data.chosen, Way::Sum).phase, i, PhaseDecimals);
        row << cell(curve(data.ideal, Way::Sum).level, i, LevelDecimals);
        row << cell(data.bandLow, i, LevelDecimals) << cell(data.bandHigh, i, LevelDecimals);
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

ResponseTab::ResponseTab(QWidget* parent)
    : QWidget(parent), responsePlot(new ResponsePlot(this)),
      groupDelay(new QCheckBox(QStringLiteral("Group delay of the sum"), this)),
      readout(new QLabel(this)), summaryLabel(new SteadyLabel(this)),
      checksLabel(new SteadyLabel(this)) {
    responsePlot->setObjectName(QStringLiteral("responsePlot"));
    responsePlot->setAccessibleName(QStringLiteral("Response"));
    groupDelay->setObjectName(QStringLiteral("groupDelay"));
    readout->setObjectName(QStringLiteral("readout"));
    summaryLabel->setObjectName(QStringLiteral("summary"));
    checksLabel->setObjectName(QStringLiteral("checks"));
    for (QLabel* label : std::initializer_list<QLabel*>{readout, summaryLabel, checksLabel}) {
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

    connect(groupDelay, &QCheckBox::toggled, responsePlot, &ResponsePlot::setShowGroupDelay);
    connect(responsePlot, &ResponsePlot::readoutChanged, readout, &QLabel::setText);
    setTabOrder(responsePlot, groupDelay);
}

void ResponseTab::show(ResponseFigures figures) {
    responsePlot->setData(std::move(figures.plot));
    const QString summaryText = figures.summary.isEmpty()
                                    ? QString()
                                    : figures.summary + QLatin1Char('\n') + inversionLine();
    summaryLabel->setSteadyText(summaryText);
    summaryLabel->setVisible(!summaryText.isEmpty());
    responsePlot->setAccessibleDescription(figures.summary);
    checksLabel->setSteadyText(figures.checks.join(QLatin1Char('\n')));
    checksLabel->setVisible(!figures.checks.isEmpty());
    readout->setText(responsePlot->readout());
}

QString ResponseTab::summary() const {
    return summaryLabel->text();
}

QString ResponseTab::checks() const {
    return checksLabel->text();
}

} // namespace pellix
