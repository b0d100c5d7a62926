#include "ui/platform/screen_fit.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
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

// The scroll area a window's controls move into when they do not fit its screen.
const QString ScrollName = QStringLiteral("scrolledContent");

// The size the window's controls cannot go below: a fixed size, or its layout's minimum.
QSize neededSize(const QWidget& window) {
    const QSize least = window.minimumSize();
    return window.layout() != nullptr ? least.expandedTo(window.minimumSizeHint()) : least;
}

// The window's controls: its child widgets that are not windows of their own (menus, dialogs).
QList<QWidget*> controlsOf(const QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            controls << child;
        }
    }
    return controls;
}

// Moves the window's controls, and its layout if it has one, onto a page in a scroll area that
// fills the window; controls placed by hand keep the page at the window's size. The window may
// then be as small as the area; a fixed window grows no larger than its page and the scroll bars
// that page needs in the room there is.
void scrollContent(QWidget& window, const QSize& room) {
    const bool fixed = window.minimumSize() == window.maximumSize();
    const QSize pageSize = window.size();
    QWidget* focused = window.focusWidget();
    const QList<QWidget*> controls = controlsOf(window);
    QList<bool> shown;
    for (const QWidget* control : controls) {
        shown << !control->isHidden();
    }
    QLayout* layout = window.layout();

    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(ScrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    // Inside the window before the controls move, which keeps their tab order.
    scroll->setWidget(page);
    if (layout != nullptr) {
        // Taken off the window first, so that it keeps the controls that leave the window.
        page->setLayout(layout);
    } else {
        page->setFixedSize(pageSize);
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (controls[i]->parentWidget() != page) {
            controls[i]->setParent(page);
        }
        controls[i]->setVisible(shown[i]);
    }
    window.setMinimumSize(0, 0);
    if (fixed) {
        const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QSize largest = pageSize;
        if (pageSize.height() > room.height()) {
            largest.rwidth() += bar;
        }
        if (pageSize.width() > room.width()) {
            largest.rheight() += bar;
        }
        window.setMaximumSize(largest);
        window.resize(largest);
    }
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // Shown now, not on the layout's later turn: the window may be showing, and its focus goes
    // only to a control already visible.
    scroll->show();
    if (focused != nullptr) {
        focused->setFocus();
    }
}

} // namespace

bool scrollsContent(const QWidget& window) {
    return window.findChild<QScrollArea*>(ScrollName, Qt::FindDirectChildrenOnly) != nullptr;
}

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
    if (const QSize needed = neededSize(window);
        (needed.width() > room.width() || needed.height() > room.height()) &&
        !scrollsContent(window) && !controlsOf(window).isEmpty()) {
        scrollContent(window, room);
    }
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
