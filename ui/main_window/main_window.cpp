#include "ui/main_window/main_window.h"

#include "ui/look/appearance.h"
#include "ui/look/contrast.h"
#include "ui/look/focus_ring.h"
#include "ui/main_window/section_binding.h"
#include "ui/model/design_files.h"
#include "ui/model/design_model.h"
#include "ui/model/parts_list.h"
#include "ui/notes/figure_text.h"
#include "ui/notes/part_notes.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen_fit.h"
#include "ui/platform/termination_signals.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <chrono>

namespace pellix {
namespace {

// How long after its first paint the window hands the application's icon every size.
constexpr std::chrono::milliseconds EveryIconSizeDelay{500};

// The window must be set up, font and all, before its form is made in it.
QWidget& setUp(QWidget& window) {
    setUpMainWindow(window);
    return window;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), model(new DesignModel(this)), form(buildMainForm(setUp(*this))),
      files(new DesignFiles(
          *model, *this,
          [this](const crossover::DesignDocument& document) { applyDesign(document); })),
      ask(desktopDialogs()) {
    setAcceptDrops(true);
    bindSections(form, *model, *this);
    connect(form.exit, &QPushButton::clicked, this, &MainWindow::exitProgram);
    connect(form.openSchematic, &QPushButton::clicked, this, &MainWindow::showSchematic);
    keepCaptionsReadable(*this);
    addKeyboardHabits(*this, actions());
    for (const auto& controls : form.sections) {
        controls.component->installEventFilter(this);
        controls.frequency->installEventFilter(this);
    }
    form.exit->installEventFilter(this);
    form.openSchematic->installEventFilter(this);
    showFocusRing(*this);
}

WindowActions MainWindow::actions() {
    return {[this] { exitProgram(); },
            [this] {
                if (hasPartsList()) {
                    copyPartsList();
                }
            },
            [this] { showBuild(); }, [this](QMenu& menu) { files->addEntries(menu); },
            [this](QWidget& window) { files->addKeys(window); }};
}

void MainWindow::applyDesign(const crossover::DesignDocument& document) {
    replayBoxes(form, *model, document.sections);
    model->setPartsChoice(document.parts);
    model->setChannels(document.channels);
    for (const auto& row : crossover::WayTable) {
        model->setAlignment(row.way, document.alignment[crossover::indexOf(row.way)]);
        model->setDriver(row.way, document.drivers[crossover::indexOf(row.way)]);
    }
}

namespace {

// The design file a drag brings, if it brings exactly one local .pellix file.
std::optional<QString> droppedDesign(const QMimeData* data) {
    if (data == nullptr || data->urls().size() != 1 || !data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    const QString path = data->urls().front().toLocalFile();
    return path.endsWith(QLatin1StringView(crossover::DesignExtension), Qt::CaseInsensitive)
               ? std::optional(path)
               : std::nullopt;
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedDesign(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (const auto path = droppedDesign(event->mimeData())) {
        event->acceptProposedAction();
        files->openPath(*path);
    }
}

QString MainWindow::partToolTip(const QString& part) const {
    return pellix::partToolTip(model->design(), part, figuresLocale(), model->echoFigures());
}

bool MainWindow::hasPartsList() const {
    return pellix::hasPartsList(*model);
}

void MainWindow::copyPartsList() const {
    if (const QString refusal = pellix::copyPartsList(*model); !refusal.isEmpty()) {
        // Over whichever window the command came from.
        ask.report(QApplication::activeWindow(), QStringLiteral("Copy parts list"), refusal);
    }
}

// The Menu key and Shift+F10 open the menu of the focused control: a box's edit menu, or the
// window's menu from a button. A box's edit menu has the window's commands after a separator.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control != nullptr && event->type() == QEvent::KeyPress &&
        opensMenu(*static_cast<QKeyEvent*>(event))) {
        const QPoint at = control->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
        if (qobject_cast<QLineEdit*>(control) != nullptr) {
            eventFilter(control, &menuEvent);
        } else {
            const QPoint inWindow = control->mapTo(this, at);
            QContextMenuEvent windowEvent(QContextMenuEvent::Keyboard, inWindow,
                                          mapToGlobal(inWindow));
            contextMenuEvent(&windowEvent);
        }
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || event->type() != QEvent::ContextMenu) {
        return QWidget::eventFilter(watched, event);
    }
    QMenu* menu = box->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("boxMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy parts list"), this, &MainWindow::copyPartsList)
        ->setEnabled(hasPartsList());
    menu->addAction(QStringLiteral("Open Build"), this, &MainWindow::showBuild);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::ThemeChange) {
        followDesktopFont(); // Qt stopped doing it when the window lent its font
    }
    return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        fitOnScreen(*this);
    }
    QWidget::showEvent(event);
}

void MainWindow::paintEvent(QPaintEvent* /*event*/) {
    if (!painted) {
        painted = true;
        // The application's icon gets its every size once the window is on the screen: every
        // size makes a long request for the window system, which a moment later stays out of
        // the way of the painted window.
        QTimer::singleShot(EveryIconSizeDelay, this, &offerEveryIconSize);
    }
}

// Right-click on a value label or on the window's background. The menu is made the first time.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu == nullptr) {
        contextMenu = new QMenu(this);
        contextMenu->setObjectName(QStringLiteral("copyMenu"));
        copyValueAction = contextMenu->addAction(QStringLiteral("Copy value"), this, [this] {
            if (const auto caption = menuCaption()) {
                QGuiApplication::clipboard()->setText(QString::fromStdString(*caption));
            }
        });
        copyListAction = contextMenu->addAction(QStringLiteral("Copy parts list"), this,
                                                &MainWindow::copyPartsList);
        copyListAction->setShortcut(CopyPartsListKey);
        openBuildAction =
            contextMenu->addAction(QStringLiteral("Open Build"), this, &MainWindow::showBuild);
        openBuildAction->setShortcut(OpenBuildKey);
        contextMenu->addSeparator();
        files->addEntries(*contextMenu);
    }
    auto* label = qobject_cast<QLabel*>(childAt(event->pos()));
    menuLabel = form.placeOf(label);
    const auto caption = menuCaption();
    copyValueAction->setEnabled(caption && !caption->empty());
    copyListAction->setEnabled(hasPartsList());
    contextMenu->popup(event->globalPos());
    event->accept();
}

std::optional<std::string> MainWindow::menuCaption() const {
    if (!menuLabel) {
        return std::nullopt;
    }
    const auto& shown = model->design().section(menuLabel->controls->section->id).shown;
    if (!shown) {
        return std::nullopt;
    }
    return shown->inSlot(menuLabel->slot);
}

MainWindow::~MainWindow() {
    delete schematic;
    delete build;
}

void MainWindow::showSchematic() {
    if (schematic.isNull()) {
        schematic = new SchematicWindow();
        // Hovering a part in the schematic tells what its value label's tooltip tells.
        schematic->setPartToolTip([this](const QString& part) { return partToolTip(part); });
        schematic->setActions(actions(), [this] { return hasPartsList(); });
    }
    schematic->show();
    schematic->raise();
    schematic->activateWindow();
}

void MainWindow::setDialogs(const Dialogs& dialogs) {
    ask = dialogs;
    files->setDialogs(dialogs);
    if (!build.isNull()) {
        build->setDialogs(dialogs);
    }
}

void MainWindow::showBuild() {
    if (build.isNull()) {
        build = new BuildWindow(*model, actions());
        build->setDialogs(ask);
        files->addTitledWindow(*build);
    }
    build->show();
    build->raise();
    build->activateWindow();
}

void MainWindow::exitProgram() {
    if (close()) {
        QCoreApplication::quit();
    }
}

void MainWindow::endBySignal(int signalNumber) {
    files->keepRecoveryNow();
    QCoreApplication::exit(SignalStatusBase + signalNumber);
}

// Closing the main window ends the program, whichever way it is closed, so the schematic and
// Build windows go with it.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!files->maySetAside()) {
        event->ignore();
        return;
    }
    files->endCleanly();
    delete schematic;
    delete build;
    event->accept();
}

} // namespace pellix
