#include "ui/schematic/schematic_window.h"

#include "assets/draw/schematic.h"
#include "ui/look/appearance.h"
#include "ui/look/twips.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen_fit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QShowEvent>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace pellix {
namespace {

constexpr auto WindowPosition = twipsToPixels(1845, 600);
// One pixel wider and higher than the picture, so a strip of background shows right and below.
constexpr QSize BackgroundStrip{1, 1};
constexpr QSize ClientSize = draw::schematicSize + BackgroundStrip;

} // namespace

SchematicWindow::SchematicWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setUpWindow(*this, QStringLiteral("Diag1"), QStringLiteral("Schematic"), WindowPosition,
                ClientSize);
    setAttribute(Qt::WA_DeleteOnClose);
    addCloseKeys(*this);
    drawForScreen();
}

void SchematicWindow::setPartToolTip(PartToolTip source) {
    partToolTip = std::move(source);
}

void SchematicWindow::setActions(const WindowActions& windowActions,
                                 std::function<bool()> hasPartsList) {
    actions = windowActions;
    partsListExists = std::move(hasPartsList);
    addWindowKeys(*this, actions);
}

void SchematicWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!actions.openBuild) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("schematicMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open Build"), this, actions.openBuild)
        ->setShortcut(OpenBuildKey);
    auto* copy = menu->addAction(QStringLiteral("Copy parts list"), this, actions.copyPartsList);
    copy->setShortcut(CopyPartsListKey);
    copy->setEnabled(!partsListExists || partsListExists());
    if (actions.addDesignEntries) {
        menu->addSeparator();
        actions.addDesignEntries(*menu);
    }
    menu->popup(event->globalPos());
    event->accept();
}

// Every schematic window shares one drawing per ratio through the pixmap cache, so that opening
// the window again, which makes a new one, does not draw the circuit again either.
void SchematicWindow::drawForScreen() {
    const qreal ratio = devicePixelRatioF();
    if (!schematic.isNull() && schematic.devicePixelRatio() == ratio) {
        return;
    }
    // The areas are the same at every ratio; a cached picture was drawn along with them.
    static std::vector<draw::PartArea> areas;
    const QString key = QStringLiteral("pellix-schematic@%1").arg(ratio);
    if (!QPixmapCache::find(key, &schematic)) {
        draw::Schematic drawing = draw::drawSchematic(ratio);
        schematic = QPixmap::fromImage(std::move(drawing.picture));
        schematic.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, schematic);
        areas = std::move(drawing.parts);
    }
    parts = areas;
}

bool SchematicWindow::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto part = std::find_if(parts.begin(), parts.end(), [help](const draw::PartArea& p) {
        return p.area.contains(help->pos());
    });
    if (part == parts.end()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), partToolTip ? partToolTip(part->name) : part->name,
                           this, part->area);
    }
    return true;
}

// A large scale factor can push the window's fixed position off a small screen. Placed as it is
// shown, when the platform knows its frame (or the frame can be told from the main window's).
void SchematicWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        fitOnScreen(*this);
    }
    QWidget::showEvent(event);
}

// The ratio changes when the window moves to a screen of another density; the repaint that
// follows draws the picture anew, and every other repaint reuses it.
void SchematicWindow::paintEvent(QPaintEvent* /*event*/) {
    drawForScreen();
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), schematic);
}

} // namespace pellix
