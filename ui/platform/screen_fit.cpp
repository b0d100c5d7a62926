#include "ui/platform/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace pellix {
namespace {

// The frame around a window: nothing on a window not yet shown, or without decorations.
QMargins frameAround(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

} // namespace

QPoint fittedPosition(const QRect& frame, const QRect& available) {
    const auto fitted = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {fitted(frame.x(), frame.width(), available.x(), available.width()),
            fitted(frame.y(), frame.height(), available.y(), available.height())};
}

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

void fitOnScreen(QWidget& window) {
    const QScreen* shown = window.screen();
    if (shown == nullptr) {
        return;
    }
    const QRect available = shown->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const QSize room = available.size().shrunkBy(frame);
    if (window.width() > room.width() || window.height() > room.height()) {
        window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint()));
    }
    // move() places the frame's top left corner.
    const QPoint fitted =
        fittedPosition(QRect(window.pos(), window.size().grownBy(frame)), available);
    if (fitted != window.pos()) {
        window.move(fitted);
    }
}

} // namespace pellix
