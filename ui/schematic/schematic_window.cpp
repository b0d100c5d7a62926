#include "ui/schematic/schematic_window.h"

#include "assets/draw/schematic.h"
#include "ui/look/appearance.h"
#include "ui/look/twips.h"
#include "ui/platform/keyboard.h"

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

// The frame around a window: nothing on a window not yet shown, or without decorations.
QMargins frameAround(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

// The frame the window will get: its own once it has one, else that of a window already framed
// (the main window), whose decorations it shares.
QMargins expectedFrame(const QWidget& window) {
    if (const QMargins own = frameAround(window); !own.isNull()) {
        return own;
    }
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible()) {
            if (const QMargins framed = frameAround(*other); !framed.isNull()) {
                return framed;
            }
        }
    }
    return {};
}

} // namespace

QPoint fittedPosition(const QRect& frame, const QRect& available) {
    const auto fitted = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {fitted(frame.x(), frame.width(), available.x(), available.width()),
            fitted(frame.y(), frame.height(), available.y(), available.height())};
}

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
    if (const QScreen* shown = screen(); shown != nullptr && !event->spontaneous()) {
        // move() places the frame's top left corner.
        const QRect frame(pos(), size().grownBy(expectedFrame(*this)));
        move(fittedPosition(frame, shown->availableGeometry()));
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
