/*
 * Builds, for each way, a row that loads a driver's measured response from a file or a drop, edits
 * the way's trims, and shows the way's output stages as text and as a drawing; the tab stacks one
 * row per way in a scrolling area. A row writes edits to the design model and takes values back
 * only in refresh, which the model's waysChanged signal calls. A failed load sets the row's
 * refusal flag, which keeps the red refusal text in the status label until a later load succeeds
 * or Clear is pressed. Stages are handed in from outside: DriversTab::refreshStages reads the
 * model's built filter and gives each row its way's stages.
 */
#include "ui/build_window/drivers_tab.h"

#include "assets/draw/stages.h"
#include "calc/drivers/frd_reader.h"
#include "calc/export/bill_of_materials.h"
#include "calc/stages/stage_lines.h"
#include "calc/stages/way_stages.h"
#include "ui/look/contrast.h"
#include "ui/model/design_model.h"
#include "ui/notes/accessibility.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"
#include "ui/platform/file_names.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <utility>

namespace pellix {
namespace {

using crossover::Way;

constexpr double MillimetresPerMicrosecond = crossover::SpeedOfSound / 1000.0;
constexpr int DistanceDecimals = 1;
// A refusal's colours on light and dark backgrounds: the one that reads better is used.
const QColor DarkRed{0xb0, 0x00, 0x00};
const QColor LightRed{0xff, 0x8a, 0x80};

// The captions a screen reader hears before what a row's status and stage labels show.
QString statusCaption(Way way) {
    // The same caption goes to showCaptioned each time the status label changes, so it comes
    // before both a driver summary and a refusal.
    return QStringLiteral("%1 driver response").arg(fromView(crossover::wayName(way)));
}
QString stagesCaption(Way way) {
    return QStringLiteral("%1 output stages").arg(fromView(crossover::wayName(way)));
}

// Serves both as the Load… button's accessible name and as the open dialog's title.
QString loadTitle(Way way) {
    return QStringLiteral("Load %1 driver response").arg(fromView(crossover::wayName(way)));
}

// The last entry lets any file be picked; loadResponse then decides whether it reads.
const QString DriverFilter =
    QStringLiteral("Frequency response (*.frd *.txt *.csv);;All files (*)");

// Whether the trim is the delay, which its row follows with the distance sound travels in it.
bool isDelay(const crossover::TrimRow& trim) {
    // Finds the delay row by comparing its member pointer with WayAlignment's delayMicroseconds,
    // so the check holds whatever the row's label or place in the table.
    return trim.number == &crossover::WayAlignment::delayMicroseconds;
}

// A trim's control, named for its way, with its row's range, step, decimals and unit.
QWidget* makeTrimControl(const crossover::TrimRow& trim, const QString& wayName, QWidget* parent) {
    QWidget* control = nullptr;
    // The unit follows a space, so a unit of ms shows as "12 ms"; a check box takes no suffix.
    const QString suffix = QStringLiteral(" ") + fromView(trim.unit);
    // A switch becomes a check box carrying the row's label; the row's range, step and unit go
    // unused for it.
    if (trim.isSwitch()) {
        control = new QCheckBox(fromView(trim.label), parent);
    } else if (trim.decimals == 0) {
        auto* box = new QSpinBox(parent);
        // Whole-number rows cast the table's double bounds and step to int, which drops any
        // fraction.
        box->setRange(static_cast<int>(trim.lowest), static_cast<int>(trim.highest));
        box->setSingleStep(static_cast<int>(trim.step));
        box->setSuffix(suffix);
        control = box;
    } else {
        auto* box = new QDoubleSpinBox(parent);
        box->setRange(trim.lowest, trim.highest);
        box->setSingleStep(trim.step);
        box->setDecimals(trim.decimals);
        box->setSuffix(suffix);
        control = box;
    }
    // The spoken name's {way} placeholder takes the way's name, so a screen reader tells each
    // way's controls apart.
    control->setAccessibleName(fromView(trim.spokenName).replace(QStringLiteral("{way}"), wayName));
    return control;
}

// A way's trim controls in the table's order, the delay's distance label after the delay's: the
// order they are made in is the tab order.
TrimControls makeTrimControls(const QString& wayName, QWidget* parent) {
    TrimControls made;
    for (std::size_t i = 0; i < crossover::TrimCount; ++i) {
        const crossover::TrimRow& trim = crossover::TrimTable[i];
        // Controls land at the same index as their row in TrimTable; trimValue, showTrim and the
        // connects in DriverRow rely on that match to cast each control back to its type.
        made.controls[i] = makeTrimControl(trim, wayName, parent);
        if (isDelay(trim)) {
            // delayDistance is set only here, and DriverRow::refresh and the row's layout use it
            // without a check, so the trim table must hold the delay row.
            made.delayDistance = new QLabel(parent);
        }
    }
    return made;
}

// Reads a control back as a double by the same rule that made it: a switch gives 1.0 or 0.0, a
// whole-number box its int value widened, the rest their value as is.
double trimValue(const crossover::TrimRow& trim, const QWidget* control) {
    if (trim.isSwitch()) {
        return static_cast<const QCheckBox*>(control)->isChecked() ? 1.0 : 0.0;
    }
    if (trim.decimals == 0) {
        return static_cast<double>(static_cast<const QSpinBox*>(control)->value());
    }
    return static_cast<const QDoubleSpinBox*>(control)->value();
}

// Shows the model's value in a trim's control. A control that already holds the value is left
// alone: setting a spin box rewrites its text, which would take the decimals out of a level the
// user is halfway through typing ("-3." becomes "-3.0" and the next "5" is refused).
void showTrim(const crossover::TrimRow& trim, QWidget* control, double value) {
    if (trimValue(trim, control) == value) {
        return;
    }
    if (trim.isSwitch()) {
        static_cast<QCheckBox*>(control)->setChecked(value != 0.0);
    } else if (trim.decimals == 0) {
        // A whole-number box takes the model's value rounded to the nearest integer, so 2.6 shows
        // as 3.
        static_cast<QSpinBox*>(control)->setValue(static_cast<int>(std::lround(value)));
    } else {
        static_cast<QDoubleSpinBox*>(control)->setValue(value);
    }
}

QColor refusalColour(const QColor& background) {
    // Picks whichever red gives the higher contrast ratio against the given background; on a tie
    // the dark red wins.
    return contrastRatio(DarkRed, background) >= contrastRatio(LightRed, background) ? DarkRed
                                                                                     : LightRed;
}

// What the drawing writes for a way's stages: each part by the name the parts list gives it,
// the all-pass parts of every stage at once ("RtH1\u20132"), the stages being alike.
draw::StageCaptions stageCaptions(const crossover::WayRow& way,
                                  const crossover::WayStages& stages) {
    // The locale's decimal point goes on as UTF-8 bytes, so figures in the drawing use the same
    // separator as the tab's labels.
    const QByteArray separator = figuresLocale().decimalPoint().toUtf8();
    const QString name = fromView(way.name);
    // Built from the output title ("Output Woofer" for a way named Woofer), the bare name and the
    // drawings of the stages.
    return {QStringLiteral("Output %1").arg(name), name, stages.drawings(way, view(separator))};
}

} // namespace

// A way's output stages drawn in the schematic's style, black on white like the schematic
// window's picture; hidden while the way has none.
class StageSketch : public QWidget {
  public:
    explicit StageSketch(QWidget* parent) : QWidget(parent) {}

    // Drops the cached picture so the next paint redraws with the new captions, and fixes the
    // widget to the size stagesSize reports; an empty size hides it, which is how a way without
    // stages vanishes.
    void setCaptions(draw::StageCaptions newCaptions) {
        captions = std::move(newCaptions);
        picture = QImage();
        setFixedSize(draw::stagesSize(captions));
        setVisible(!size().isEmpty());
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // The picture is drawn lazily and kept until the captions change or the widget's device
        // pixel ratio differs from the picture's, as when the window moves to a screen of another
        // scale.
        if (picture.isNull() || picture.devicePixelRatio() != devicePixelRatioF()) {
            picture = draw::drawStages(captions, devicePixelRatioF()).picture;
        }
        QPainter(this).drawImage(QPoint(0, 0), picture);
    }

  private:
    draw::StageCaptions captions;
    QImage picture;
};

QString driverStatusText(const crossover::WayDriver& driver) {
    // A missing response reads as flat; otherwise the first and last frequencies give the range,
    // so a loaded response must hold at least one point.
    if (!driver.response) {
        return QStringLiteral("none (flat)");
    }
    const auto& r = *driver.response;
    const QLocale locale = figuresLocale();
    QString text = QStringLiteral("%1: %2 points, %3 to %4, %5")
                       .arg(QString::fromStdString(r.name), locale.toString(r.frequencies.size()),
                            frequencyText(r.frequencies.front(), locale),
                            frequencyText(r.frequencies.back(), locale),
                            driver.minimumPhase ? QStringLiteral("minimum phase")
                                                : QStringLiteral("with phase"));
    // The note is added only when points sat at 0 Hz, in singular wording for one: ", 1 point at 0
    // Hz skipped", ", 3 points at 0 Hz skipped".
    if (r.pointsAtZeroHz > 0) {
        text += (r.pointsAtZeroHz == 1 ? QStringLiteral(", %1 point at 0 Hz skipped")
                                       : QStringLiteral(", %1 points at 0 Hz skipped"))
                    .arg(locale.toString(r.pointsAtZeroHz));
    }
    return text;
}

// The children are made in the initialiser list in declared order, load button through sketch, and
// that order of creation is the row's tab order; ask starts as the desktop dialogs until the
// window passes its own.
DriverRow::DriverRow(DesignModel& designModel, Way rowWay, QWidget* parent)
    : QWidget(parent), model(designModel), way(rowWay), ask(desktopDialogs()),
      loadButton(new QPushButton(QStringLiteral("Load\u2026"), this)),
      statusLabel(new QLabel(this)), clearButton(new QPushButton(QStringLiteral("Clear"), this)),
      trimControls(makeTrimControls(fromView(crossover::wayName(rowWay)), this)),
      minimumPhase(new QCheckBox(QStringLiteral("Minimum phase"), this)),
      stagesLabel(new QLabel(this)), sketch(new StageSketch(this)) {
    const QString name = fromView(crossover::wayName(way));
    setObjectName(name + QStringLiteral("Driver"));
    // Lets a response file be dropped on the row; dragEnterEvent and dropEvent handle it.
    setAcceptDrops(true);
    loadButton->setAccessibleName(loadTitle(way));
    statusLabel->setAccessibleName(statusCaption(way));
    // Plain text, so a file name holding markup shows as typed.
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setWordWrap(true);
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    clearButton->setAccessibleName(QStringLiteral("Clear %1 driver response").arg(name));
    minimumPhase->setAccessibleName(QStringLiteral("%1 minimum phase").arg(name));
    stagesLabel->setAccessibleName(stagesCaption(way));
    stagesLabel->setTextFormat(Qt::PlainText);
    stagesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    sketch->setAccessibleName(QStringLiteral("%1 output stages drawing").arg(name));
    // Stays hidden until showStages gives it captions; setCaptions then shows it only when the
    // drawing has a size.
    sketch->hide();

    auto* title = new QLabel(name, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* file = new QHBoxLayout;
    file->addWidget(title);
    file->addWidget(loadButton);
    file->addWidget(clearButton);
    file->addWidget(statusLabel, 1);
    auto* trims = new QHBoxLayout;
    // Makes the caption the control's buddy, so the label's mnemonic moves focus to the control.
    const auto labelled = [this, trims](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(control);
        trims->addWidget(label);
        trims->addWidget(control);
    };
    for (std::size_t i = 0; i < crossover::TrimCount; ++i) {
        const crossover::TrimRow& trim = crossover::TrimTable[i];
        QWidget* control = trimControls.controls[i];
        // A switch's check box already carries its label, so it goes in bare.
        if (trim.isSwitch()) {
            trims->addWidget(control);
        } else {
            labelled(fromView(trim.label), control);
        }
        // The distance label follows the delay's box directly, matching the order makeTrimControls
        // made them in.
        if (isDelay(trim)) {
            trims->addWidget(trimControls.delayDistance);
        }
    }
    trims->addWidget(minimumPhase);
    trims->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(trims);
    layout->addWidget(stagesLabel);
    layout->addWidget(sketch);

    connect(loadButton, &QPushButton::clicked, this, &DriverRow::askAndLoad);
    // The refusal flag is cleared first, so the next refresh shows the plain status in the default
    // colour.
    connect(clearButton, &QPushButton::clicked, this, [this] {
        refusal = false;
        model.setDriverResponse(way, std::nullopt);
    });
    // Every trim control feeds the same storeAlignment, which reads all trims at once; each
    // connect needs the control's concrete type to name its signal.
    for (std::size_t i = 0; i < crossover::TrimCount; ++i) {
        const crossover::TrimRow& trim = crossover::TrimTable[i];
        QWidget* control = trimControls.controls[i];
        if (trim.isSwitch()) {
            connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this,
                    &DriverRow::storeAlignment);
        } else if (trim.decimals == 0) {
            connect(static_cast<QSpinBox*>(control), &QSpinBox::valueChanged, this,
                    &DriverRow::storeAlignment);
        } else {
            connect(static_cast<QDoubleSpinBox*>(control), &QDoubleSpinBox::valueChanged, this,
                    &DriverRow::storeAlignment);
        }
    }
    // Minimum phase lives in the driver, not the alignment, and is set on its own.
    connect(minimumPhase, &QCheckBox::toggled, this,
            [this](bool checked) { model.setMinimumPhase(way, checked); });
    // Refreshes once now so the row starts from the model, and again on every waysChanged.
    connect(&model, &DesignModel::waysChanged, this, &DriverRow::refresh);
    refresh();
}

void DriverRow::setDialogs(Dialogs dialogs) {
    ask = std::move(dialogs);
}

void DriverRow::askAndLoad() {
    const QString path = ask.openPath(this, {loadTitle(way), DriverFilter});
    // An empty path means the dialog was cancelled; nothing changes then.
    if (!path.isEmpty()) {
        load(path);
    }
}

void DriverRow::load(const QString& path) {
    const std::filesystem::path file = systemPath(path);
    auto read = crossover::loadResponse(file);
    if (!read) {
        refusal = true;
        // The refusal names only the file name, not the whole path.
        showCaptioned(*statusLabel, statusCaption(way),
                      QString::fromStdString(
                          crossover::refusalText(file.filename().string(), read.failure())));
        // The red goes into the label's own palette; refresh restores the default palette only
        // once refusal is cleared, so later model changes keep the red text.
        QPalette palette = statusLabel->palette();
        palette.setColor(QPalette::WindowText, refusalColour(palette.color(QPalette::Window)));
        statusLabel->setPalette(palette);
        return;
    }
    refusal = false;
    // The status is not set here: it comes back through refresh after the model takes the
    // response.
    model.setDriverResponse(way, read.value());
}

void DriverRow::storeAlignment() {
    // Starts from the model's alignment so anything no trim covers is kept, then overwrites every
    // trim from its control and writes the whole alignment back in one call.
    crossover::WayAlignment alignment = model.alignment(way);
    for (std::size_t i = 0; i < crossover::TrimCount; ++i) {
        crossover::TrimTable[i].setIn(alignment,
                                      trimValue(crossover::TrimTable[i], trimControls.controls[i]));
    }
    model.setAlignment(way, alignment);
}

void DriverRow::refresh() {
    const crossover::WayAlignment& alignment = model.alignment(way);
    const crossover::WayDriver& driver = model.driver(way);
    // The trims' controls and the minimum phase box take the model's values without telling it.
    const auto holdSignals = [this](bool block) {
        for (QWidget* control : trimControls.controls) {
            control->blockSignals(block);
        }
        minimumPhase->blockSignals(block);
    };
    // Held so that showTrim's setters do not fire storeAlignment mid-loop, which would write a
    // half-updated alignment back to the model.
    holdSignals(true);
    for (std::size_t i = 0; i < crossover::TrimCount; ++i) {
        const crossover::TrimRow& trim = crossover::TrimTable[i];
        showTrim(trim, trimControls.controls[i], trim.valueIn(alignment));
    }
    minimumPhase->setChecked(driver.minimumPhase);
    // With no response loaded the box stays enabled; with one, only a response that has phase
    // allows it.
    minimumPhase->setEnabled(!driver.response || driver.response->hasPhase());
    holdSignals(false);
    // Recomputed from the model's delay each refresh, with one decimal in the figures locale: at
    // 343 m/s, 100 µs reads "= 34.3 mm".
    trimControls.delayDistance->setText(QStringLiteral("= %1 mm").arg(figuresLocale().toString(
        alignment.delayMicroseconds * MillimetresPerMicrosecond, 'f', DistanceDecimals)));
    clearButton->setEnabled(driver.response.has_value());
    // While a refusal shows, the status label is left alone, so the error stays until a good load
    // or Clear.
    if (!refusal) {
        statusLabel->setPalette(QPalette());
        showCaptioned(*statusLabel, statusCaption(way), driverStatusText(driver));
    }
}

QString DriverRow::status() const {
    return statusLabel->text();
}

// Lines come in a fixed order: the stages, their checks, then the swapped-driver note when the way
// is inverted; with none, one sentence says the way has no output stages.
void DriverRow::showStages(const crossover::WayStages& stages) {
    const QByteArray separator = figuresLocale().decimalPoint().toUtf8();
    const crossover::WayRow& row = crossover::WayTable[crossover::indexOf(way)];
    QStringList lines;
    for (const auto& line : stages.lines(row, view(separator))) {
        lines << QString::fromStdString(line);
    }
    for (const auto& line : stages.checks(row, view(separator))) {
        lines << QString::fromStdString(line);
    }
    if (model.alignment(way).inverted) {
        lines << QString::fromStdString(crossover::swappedDriverLine(way));
    }
    if (lines.isEmpty()) {
        lines << QStringLiteral("No output stages: the way leaves its last cell as it is.");
    }
    showCaptioned(*stagesLabel, stagesCaption(way), lines.join(QLatin1Char('\n')));
    // The sketch is rebuilt from the same stages, so text and drawing show the same parts.
    sketch->setCaptions(stageCaptions(row, stages));
}

QString DriverRow::stagesText() const {
    return stagesLabel->text();
}

void DriverRow::dragEnterEvent(QDragEnterEvent* event) {
    // Only a first URL that is a local file is accepted; any other drag is left unaccepted, so no
    // drop follows.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void DriverRow::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    // Only the first URL is loaded; any others are ignored.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        load(urls.front().toLocalFile());
    }
}

// The content widget has no parent until setWidget hands it to the scroll area, which then owns
// it.
DriversTab::DriversTab(DesignModel& designModel, QWidget* parent)
    : QWidget(parent), model(designModel) {
    // The rows scroll when their stages' drawings make them taller than the window.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // One row per entry of WayTable, stored at the way's index, where row() and setDialogs find
    // it.
    for (const crossover::WayRow& row : crossover::WayTable) {
        rows[crossover::indexOf(row.way)] = new DriverRow(model, row.way, content);
        layout->addWidget(rows[crossover::indexOf(row.way)]);
    }
    // The note's speed is the same constant the distance labels use, formatted in the figures
    // locale.
    auto* note = new QLabel(
        QStringLiteral("Offset: how much farther from the listener the driver's acoustic centre "
                       "is than the others'. Delay and offset add at %1 m/s.")
            .arg(figuresLocale().toString(crossover::SpeedOfSound)),
        content);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own: Tab goes to the first row's Load… and the area follows the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content takes the area's width; scroll bars appear only when it needs more room than the
    // area has.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Stages are filled in once here; the tab connects to no model signal, so later changes need
    // refreshStages called from outside.
    refreshStages();
}

void DriversTab::setDialogs(const Dialogs& dialogs) {
    // Each row keeps its own copy of the dialogs.
    for (DriverRow* row : rows) {
        row->setDialogs(dialogs);
    }
}

// The stages follow the trims (every way has a level stage once one level is not 0 dB), the
// crossovers their delays must hold at, and the parts they are built from.
void DriversTab::refreshStages() {
    // Every row's stages come from the chosen parts of one non-acoustic build.
    const crossover::FilterParts& parts = model.builtFilter(/*acoustic=*/false).chosen;
    for (const crossover::WayRow& row : crossover::WayTable) {
        rows[crossover::indexOf(row.way)]->showStages(parts.stagesOf(row.way));
    }
}

// Dereferences without a check; the constructor fills a row for every way in WayTable.
DriverRow& DriversTab::row(Way way) const {
    return *rows[crossover::indexOf(way)];
}

} // namespace pellix
