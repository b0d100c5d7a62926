#include "ui/build_window/response_tab.h"

#include "calc/response/curves.h"
#include "calc/response/filter_figures.h"
#include "calc/response/tolerance_band.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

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

QString bandShare(const QLocale& locale) {
    return locale.toString(crossover::BandHighPercentile - crossover::BandLowPercentile);
}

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

QString summaryLine(crossover::PartsChoice choice, const crossover::LevelExtremes& sum,
                    const crossover::LevelExtremes& band, const QLocale& locale) {
    return QStringLiteral("Sum with %1 parts: %2 (%3); %4 % of builds within %5 and %6 dB.")
        .arg(choiceWord(choice), extremesText(sum, locale), audibleRangeText(locale),
             bandShare(locale), signedDecimals(band.smallestDb, locale),
             signedDecimals(band.largestDb, locale));
}

} // namespace

// How long a text under the plot must stand before its label gives room back: while one types,
// keys that add a line and keys that take it away again follow each other closely.
constexpr std::chrono::milliseconds SettleTime{1000};

// A word-wrapped label under the plot whose height the layout does not work out on every pass:
// it takes the height its text needs when the text is set, and gives height back only when the
// text's number of lines or the label's width changes. Figures in the text change their length as
// one types and would make a line wrap and unwrap, and the plot above jump by a line. Room is
// taken at once but given back only once the text has stood for a while: a line that comes and
// goes with every key, or a text that empties and fills again, leaves the plot where it is.
class SteadyLabel : public QLabel {
  public:
    explicit SteadyLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        // A text shorter than the room it keeps stands at the top, where it will stay.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        settle.setSingleShot(true);
        settle.setInterval(SettleTime);
        connect(&settle, &QTimer::timeout, this, [this] {
            if (text().isEmpty()) {
                hide();
            } else {
                fit(Room::Exact);
            }
        });
    }

    // The text; the label is shown only while it has one.
    void setSteadyText(const QString& shown) {
        if (shown == text() && (isHidden() == shown.isEmpty() || settle.isActive())) {
            return;
        }
        const qsizetype lines = shown.count(QLatin1Char('\n'));
        const bool reshaped = lines != shownLines;
        shownLines = lines;
        setText(shown);
        const bool onScreen = parentWidget() != nullptr && parentWidget()->isVisible();
        if (!onScreen) {
            settle.stop();
            setHidden(shown.isEmpty());
            return;
        }
        if (shown.isEmpty()) {
            if (!isHidden()) {
                settle.start();
            }
            return;
        }
        if (isHidden()) {
            show();
            fit(Room::Exact);
            return;
        }
        fit(reshaped ? Room::Kept : Room::More);
    }

    // Once shown, the height is set here, and the layout need not ask for it.
    [[nodiscard]] bool hasHeightForWidth() const override { return !steady; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) {
            fit(Room::Exact);
        }
    }

  private:
    enum class Room {
        Exact, // the height the text needs
        Kept,  // the text changed shape: at least the height it has, the rest given back later
        More,  // the same shape: more height if a line now wraps, never less
    };

    void fit(Room room) {
        // Until the label is shown, the layout asks for its height as for any word-wrapped label,
        // so that the window opens as it always has.
        if (!isVisible()) {
            return;
        }
        // A label's height for a width is never less than its minimum height.
        if (room != Room::More || !steady) {
            steady = true;
            const int kept = height();
            setMinimumHeight(0);
            const int needed = heightForWidth(width());
            if (room == Room::Kept && needed < kept) {
                setMinimumHeight(kept);
                settle.start();
                return;
            }
            settle.stop();
            setFixedHeight(needed);
            return;
        }
        const int needed = heightForWidth(width());
        if (needed > maximumHeight()) {
            setFixedHeight(needed);
        }
    }

    bool steady = false;
    qsizetype shownLines = -1;
    QTimer settle;
};

// The texts under the plot, one above the other, in a widget that places them itself. A label
// whose text changes asks its parent to lay it out again; a parent with a layout passes that on
// up to the window, and the tab widget on the way repaints all of itself, on every key. Here the
// request ends, and goes on only when what the panel asks of its own parent changes.
class SteadyTexts : public QWidget {
  public:
    explicit SteadyTexts(QWidget* parent)
        : QWidget(parent), summary(new SteadyLabel(this)), checks(new SteadyLabel(this)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    SteadyLabel* const summary;
    SteadyLabel* const checks;

    // The labels at the heights they take, the panel shown while either label is.
    void place() {
        const bool any = !summary->isHidden() || !checks->isHidden();
        if (isHidden() == any) {
            setVisible(any);
        }
        int y = 0;
        for (SteadyLabel* label : {summary, checks}) {
            if (!label->isHidden()) {
                const int height = heightOf(*label, width());
                label->setGeometry(0, y, width(), height);
                y += height + gap();
            }
        }
        // The widths the labels ask for follow the longest line and word of each new text, but
        // never decide the tab's: the plot is wider than any line at its smallest. Until the
        // labels are steady their heights follow their texts and widths, and the layout asks
        // again every time.
        const Hints now{hasHeightForWidth(), heightForWidth(width())};
        if (now != asked || now.forWidth) {
            asked = now;
            updateGeometry();
        }
    }

    [[nodiscard]] bool hasHeightForWidth() const override {
        const auto labels = shown();
        return std::any_of(labels.begin(), labels.end(),
                           [](const SteadyLabel* label) { return label->hasHeightForWidth(); });
    }
    [[nodiscard]] int heightForWidth(int width) const override {
        return stacked([width](const SteadyLabel& label) { return heightOf(label, width); });
    }
    [[nodiscard]] QSize sizeHint() const override {
        return {widest([](const SteadyLabel& label) { return label.sizeHint().width(); }),
                stacked([](const SteadyLabel& label) {
                    return steadyHeight(label).value_or(bounded(label, label.sizeHint()));
                })};
    }
    [[nodiscard]] QSize minimumSizeHint() const override {
        return {widest([](const SteadyLabel& label) { return label.minimumSizeHint().width(); }),
                stacked([](const SteadyLabel& label) {
                    return steadyHeight(label).value_or(bounded(label, label.minimumSizeHint()));
                })};
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            place();
            return true;
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* /*event*/) override { place(); }

  private:
    struct Hints {
        bool forWidth = false;
        int height = 0;
        bool operator==(const Hints&) const = default;
    };

    // A label's height within its bounds, as a layout would give it; a label whose height is
    // set needs no text laid out to say.
    static std::optional<int> steadyHeight(const SteadyLabel& label) {
        return label.minimumHeight() == label.maximumHeight() ? std::optional(label.minimumHeight())
                                                              : std::nullopt;
    }
    static int bounded(const SteadyLabel& label, QSize hint) {
        return std::clamp(hint.height(), label.minimumHeight(), label.maximumHeight());
    }
    static int heightOf(const SteadyLabel& label, int width) {
        if (const auto height = steadyHeight(label)) {
            return *height;
        }
        return label.hasHeightForWidth() ? label.heightForWidth(width)
                                         : bounded(label, label.sizeHint());
    }
    // The space between the labels: the one the tab's layout leaves between its rows.
    [[nodiscard]] int gap() const {
        const QLayout* rows = parentWidget() != nullptr ? parentWidget()->layout() : nullptr;
        const int spacing = rows != nullptr ? rows->spacing() : -1;
        return spacing >= 0 ? spacing
                            : style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label,
                                                     Qt::Vertical, nullptr, this);
    }
    [[nodiscard]] std::vector<const SteadyLabel*> shown() const {
        std::vector<const SteadyLabel*> labels;
        for (const SteadyLabel* label : {summary, checks}) {
            if (!label->isHidden()) {
                labels.push_back(label);
            }
        }
        return labels;
    }
    template <typename Height> [[nodiscard]] int stacked(Height height) const {
        int total = 0;
        for (const SteadyLabel* label : shown()) {
            total += (total > 0 ? gap() : 0) + height(*label);
        }
        return total;
    }
    template <typename Width> [[nodiscard]] int widest(Width width) const {
        int most = 0;
        for (const SteadyLabel* label : shown()) {
            most = std::max(most, width(*label));
        }
        return most;
    }

    Hints asked;
};

namespace {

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

ResponseFigures responseFigures(const crossover::BuiltFilter& built, const QLocale& locale) {
    const QByteArray separator = locale.decimalPoint().toUtf8();
    crossover::FilterFigures computed = crossover::filterFigures(built, view(separator));
    const crossover::WayOutputs& outputs = built.chosen.outputs();
    ResponseFigures figures;
    figures.levelStages = computed.levelStages;
    figures.inversionNote = computed.inversionNote;

    const auto grid = crossover::responseGrid();
    PlotData& plot = figures.plot;
    plot.frequencies.assign(grid.begin(), grid.end());
    plot.chosen = plotCurves(computed.chosen);
    plot.ideal = plotCurves(computed.ideal);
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
    if (computed.band) {
        plot.bandLow = std::move(computed.band->lowDb);
        plot.bandHigh = std::move(computed.band->highDb);
        plot.bandPercentiles = {crossover::BandLowPercentile, crossover::BandHighPercentile};
    }
    plot.groupDelay = std::move(computed.chosen.sumGroupDelay);
    for (const auto& section : built.chosen.sections) {
        if (section) {
            plot.designFrequencies.push_back(section->frequency);
        }
    }
    plot.emptyText = emptyPlotText();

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
    const auto cell = [&locale](const std::vector<double>& values, std::size_t i, int places) {
        return i < values.size() && std::isfinite(values[i])
                   ? locale.toString(values[i], 'f', places)
                   : QString();
    };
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
    connect(acousticView, &QRadioButton::toggled, this, &ResponseTab::viewChanged);
    setTabOrder(electricalView, acousticView);
    setTabOrder(acousticView, responsePlot);
    setTabOrder(responsePlot, groupDelay);
}

bool ResponseTab::acoustic() const {
    return acousticView->isChecked();
}

void ResponseTab::show(ResponseFigures figures) {
    responsePlot->setData(std::move(figures.plot));
    const QString summaryText =
        figures.summary.isEmpty()
            ? QString()
            : figures.summary + (figures.inversionNote
                                     ? QLatin1Char('\n') + inversionLine(figures.levelStages)
                                     : QString());
    summaryLabel->setSteadyText(summaryText);
    responsePlot->setAccessibleDescription(figures.summary);
    checksLabel->setSteadyText(figures.checks.join(QLatin1Char('\n')));
    texts->place();
    readout->setText(responsePlot->readout());
}

QString ResponseTab::summary() const {
    return summaryLabel->text();
}

QString ResponseTab::checks() const {
    return checksLabel->text();
}

} // namespace pellix
