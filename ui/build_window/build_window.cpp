#include "ui/build_window/build_window.h"

#include "calc/drivers/frd_reader.h"
#include "calc/export/netlist.h"
#include "calc/response/curves.h"
#include "ui/build_window/drivers_tab.h"
#include "ui/build_window/parts_tab.h"
#include "ui/build_window/response_tab.h"
#include "ui/look/appearance.h"
#include "ui/look/contrast.h"
#include "ui/look/focus_ring.h"
#include "ui/model/design_model.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"
#include "ui/platform/screen_fit.h"
#include "ui/platform/whole_file.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace pellix {
namespace {

// Where the window first opens and how large, in pixels; the user may resize it.
constexpr QSize StartSize{820, 720};

// The event that brings the window up to date after changes, and its priority: below the paint
// requests the key's repaint posts.
const QEvent::Type RefreshEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
constexpr int RefreshPriority = Qt::LowEventPriority - 1;

// A choice of parts as its radio button says it: "Fine: E96 resistors 1 %, E24 capacitors 5 %".
QString choiceCaption(crossover::PartsChoice choice) {
    using crossover::Passive;
    const auto bought = [choice](Passive passive, const char* what) {
        const crossover::Series series = crossover::seriesFor(passive, choice);
        return QStringLiteral("%1 %2 %3 %")
            .arg(fromView(crossover::seriesName(series)), QLatin1StringView(what),
                 QString::number(crossover::tolerancePercent(series)));
    };
    QString word = choiceWord(choice);
    word[0] = word[0].toUpper();
    return QStringLiteral("%1: %2, %3")
        .arg(word, bought(Passive::Resistor, "resistors"),
             bought(Passive::Capacitor, "capacitors"));
}

const QString SaveSumTitle = QStringLiteral("Save acoustic sum as FRD");
const FileQuestion SumQuestion{SaveSumTitle,
                               QStringLiteral("Frequency response (*.frd);;All files (*)"),
                               QStringLiteral("pellix-sum.frd"), QStringLiteral("frd")};

// The design as its comment line names it: each section's typed texts and the drivers' files.
QString designTitle(const DesignModel& model) {
    QStringList sections;
    for (const auto& row : crossover::SectionTable) {
        const auto& section = model.design().section(row.id);
        sections << QStringLiteral("%1 %2 at %3 Hz")
                        .arg(fromView(row.name), QString::fromStdString(section.componentText),
                             QString::fromStdString(section.frequencyText));
    }
    QStringList drivers;
    for (const crossover::WayRow& row : crossover::WayTable) {
        const auto& driver = model.driver(row.way).response;
        drivers << QStringLiteral("%1 %2").arg(fromView(row.name),
                                               driver ? QString::fromStdString(driver->name)
                                                      : QStringLiteral("flat"));
    }
    return QStringLiteral("Pellix acoustic sum with %1 parts: %2; drivers %3")
        .arg(choiceWord(model.partsChoice()), sections.join(QStringLiteral(", ")),
             drivers.join(QStringLiteral(", ")));
}

// Under a dark scheme the style draws the indicators of radio buttons and check boxes darker than
// the window, where an unticked one hardly shows: they get a ring of the window's text colour,
// which stands out well beyond 3:1 even where the antialiasing of a thin circle fades it. A light
// scheme's indicators are left as they are.
class IndicatorRing : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorRadioButton && element != PE_IndicatorCheckBox) {
            return;
        }
        const QColor window = option->palette.color(QPalette::Window);
        const QColor text = option->palette.color(QPalette::WindowText);
        if (relativeLuminance(window) >= relativeLuminance(text)) {
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(text, RingWidth));
        painter->setBrush(Qt::NoBrush);
        const QRectF area =
            QRectF(option->rect).adjusted(RingInset, RingInset, -RingInset, -RingInset);
        if (element == PE_IndicatorRadioButton) {
            painter->drawEllipse(area);
        } else {
            painter->drawRect(area);
        }
        painter->restore();
    }

  private:
    static constexpr double RingWidth = 1.0;
    static constexpr double RingInset = 0.5 * RingWidth;
};

} // namespace

BuildWindow::BuildWindow(DesignModel& designModel, const WindowActions& windowActions,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), model(designModel), actions(windowActions),
      fine(new QRadioButton(choiceCaption(crossover::PartsChoice::Fine), this)),
      coarse(new QRadioButton(choiceCaption(crossover::PartsChoice::Coarse), this)),
      tabWidget(new QTabWidget(this)), responseTab(new ResponseTab(tabWidget)),
      partsTab(new PartsTab(designModel, tabWidget)),
      driversTab(new DriversTab(designModel, tabWidget)), ask(desktopDialogs()) {
    setObjectName(QStringLiteral("Build"));
    setWindowTitle(QStringLiteral("Build"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(StartSize);
    fine->setObjectName(QStringLiteral("fine"));
    coarse->setObjectName(QStringLiteral("coarse"));
    auto* choice = new QButtonGroup(this);
    choice->addButton(fine);
    choice->addButton(coarse);
    (model.partsChoice() == crossover::PartsChoice::Fine ? fine : coarse)->setChecked(true);
    tabWidget->addTab(responseTab, QStringLiteral("Response"));
    tabWidget->addTab(partsTab, QStringLiteral("Parts"));
    tabWidget->addTab(driversTab, QStringLiteral("Drivers"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(fine);
    choices->addWidget(coarse);
    choices->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(tabWidget, 1);
    setTabOrder(fine, coarse);
    setTabOrder(coarse, tabWidget);

    connect(fine, &QRadioButton::toggled, this, [this](bool checked) {
        model.setPartsChoice(checked ? crossover::PartsChoice::Fine
                                     : crossover::PartsChoice::Coarse);
    });
    connect(&model, &DesignModel::sectionChanged, this, &BuildWindow::scheduleRefresh);
    connect(tabWidget, &QTabWidget::currentChanged, this, [this] {
        const QWidget* current = tabWidget->currentWidget();
        if (current == responseTab  ? responseStale
            : current == partsTab   ? partsStale
            : current == driversTab ? driversStale
                                    : false) {
            refreshShown();
        }
    });
    connect(&model, &DesignModel::orderChanged, this, &BuildWindow::scheduleRefresh);
    connect(&model, &DesignModel::waysChanged, this, &BuildWindow::scheduleRefresh);
    connect(responseTab, &ResponseTab::viewChanged, this, &BuildWindow::scheduleRefresh);

    auto* plot = responseTab->plot();
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot, &QWidget::customContextMenuRequested, this,
            [this, plot](const QPoint& at) { plotMenu().popup(plot->mapToGlobal(at)); });
    // A table's menu event comes in its viewport's coordinates.
    auto* table = partsTab->view();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
        partsMenu().popup(table->viewport()->mapToGlobal(at));
    });

    // Every control takes the ring of the main window's boxes and buttons, one ring everywhere:
    // the style's own focus frame hardly shows, and not before a key has moved the focus. The plot
    // draws the same ring inside its own edge.
    showFocusRing(*this, [plot](const QWidget* focused) { return focused != plot; });

    auto* ring = new IndicatorRing;
    ring->setParent(this);
    for (QAbstractButton* control : findChildren<QAbstractButton*>()) {
        if (qobject_cast<QCheckBox*>(control) != nullptr ||
            qobject_cast<QRadioButton*>(control) != nullptr) {
            control->setStyle(ring);
        }
    }

    addCloseKeys(*this);
    addWindowKeys(*this, actions);
    addReturnPresses(*this);
    refreshNow();
}

QMenu& BuildWindow::plotMenu() {
    if (menu == nullptr) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("plotMenu"));
        menu->addAction(QStringLiteral("Copy response data"), this, &BuildWindow::copyResponseData);
        menu->addAction(QStringLiteral("Copy SPICE netlist"), this, &BuildWindow::copyNetlist);
        menu->addAction(QStringLiteral("Copy picture"), this, &BuildWindow::copyPicture);
        menu->addAction(QStringLiteral("Copy parts list"), this, actions.copyPartsList);
        saveSum = menu->addAction(QStringLiteral("Save acoustic sum as FRD\u2026"), this,
                                  &BuildWindow::saveAcousticSum);
        saveSum->setObjectName(QStringLiteral("saveAcousticSum"));
        connect(menu, &QMenu::aboutToShow, this,
                [this] { saveSum->setEnabled(!acousticSumText().isEmpty()); });
        if (actions.addDesignEntries) {
            menu->addSeparator();
            actions.addDesignEntries(*menu);
        }
    }
    return *menu;
}

QMenu& BuildWindow::partsMenu() {
    if (tableMenu == nullptr) {
        tableMenu = new QMenu(this);
        tableMenu->setObjectName(QStringLiteral("partsMenu"));
        tableMenu->addAction(QStringLiteral("Copy selected rows"), partsTab,
                             &PartsTab::copySelectedRows);
        tableMenu->addAction(QStringLiteral("Copy parts list"), this, actions.copyPartsList);
        tableMenu->addAction(QStringLiteral("Save as CSV\u2026"), partsTab, &PartsTab::saveAsCsv);
    }
    return *tableMenu;
}

void BuildWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        fitOnScreen(*this);
    }
    QWidget::showEvent(event);
}

// Changes come a keystroke at a time; the window recomputes once for a burst of them, and only the
// tab on show. The refresh is posted below the priority of the main window's repaint (which Qt
// posts at Qt::LowEventPriority after the key), so the typed key reaches the screen before the
// recompute starts; a zero timer would run first and make every key wait for it. The recompute
// stays on the GUI thread: it takes a few milliseconds, and a worker would need its results
// handed back and thrown away when a newer key overtakes them, for no gain the user sees.
void BuildWindow::scheduleRefresh() {
    if (!refreshPending) {
        refreshPending = true;
        QCoreApplication::postEvent(this, new QEvent(RefreshEvent), RefreshPriority);
    }
}

bool BuildWindow::event(QEvent* event) {
    if (event->type() == RefreshEvent) {
        // refreshNow() may have brought everything up to date since this was posted.
        if (refreshPending) {
            refreshShown();
        }
        return true;
    }
    return QWidget::event(event);
}

void BuildWindow::refreshShown() {
    refreshPending = false;
    responseStale = true;
    partsStale = true;
    driversStale = true;
    const bool isFine = model.partsChoice() == crossover::PartsChoice::Fine;
    if (fine->isChecked() != isFine) {
        (isFine ? fine : coarse)->setChecked(true);
    }
    if (tabWidget->currentWidget() == responseTab) {
        responseTab->show(
            responseFigures(model.builtFilter(responseTab->acoustic()), figuresLocale()));
        responseStale = false;
    } else if (tabWidget->currentWidget() == partsTab) {
        partsTab->refresh();
        partsStale = false;
    } else if (tabWidget->currentWidget() == driversTab) {
        driversTab->refreshStages();
        driversStale = false;
    }
}

void BuildWindow::refreshNow() {
    refreshPending = false;
    responseStale = false;
    partsStale = false;
    driversStale = false;
    responseTab->show(responseFigures(model.builtFilter(responseTab->acoustic()), figuresLocale()));
    partsTab->refresh();
    driversTab->refreshStages();
}

void BuildWindow::copyResponseData() const {
    QGuiApplication::clipboard()->setText(
        responseDataText(responseTab->plot()->data(), figuresLocale()));
}

void BuildWindow::copyPicture() const {
    QGuiApplication::clipboard()->setImage(responseTab->plot()->toImage());
}

void BuildWindow::copyNetlist() const {
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(crossover::spiceNetlist(model.builtFilter(/*acoustic=*/false))));
}

void BuildWindow::setDialogs(const Dialogs& dialogs) {
    ask = dialogs;
    partsTab->setDialogs(dialogs);
    driversTab->setDialogs(dialogs);
}

QString BuildWindow::acousticSumText() const {
    if (!responseTab->acoustic()) {
        return {};
    }
    const auto curves = crossover::responseCurves(model.builtFilter(/*acoustic=*/true).chosen,
                                                  crossover::SumGroupDelay::NotWanted);
    const auto& sum = curves.way(crossover::Way::Sum);
    if (!sum) {
        return {};
    }
    return QString::fromStdString(crossover::responseFileText(designTitle(model).toStdString(),
                                                              crossover::responseGrid(),
                                                              sum->levelDb, sum->phaseDegrees));
}

void BuildWindow::saveAcousticSum() {
    const QString text = acousticSumText();
    if (text.isEmpty()) {
        return;
    }
    const QString path = savedPath(ask.savePath(this, SumQuestion), SumQuestion);
    if (path.isEmpty()) {
        return;
    }
    if (const auto saved = writeWholeFile(path, text.toUtf8()); !saved) {
        ask.report(this, SaveSumTitle, notSavedMessage(path, saved.failure()));
    }
}

} // namespace pellix
