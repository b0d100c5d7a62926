/*
 * Draws a two-band focus ring around the focused line box or button of a window. Each
 * showFocusRing call makes one FocusRingFrame, a child of the window, and moves it with the
 * application's focusChanged signal: onto the newly focused control when it is in that window and
 * accepted, off otherwise. The frame gets a proxy style that widens its margins to the ring's full
 * width and keeps it above its widget, and paintEvent picks the two colours from focusRingOn
 * against the frame's own window colour.
 */
#include "ui/look/focus_ring.h"

#include "ui/look/contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <utility>

namespace pellix {
namespace {

// Puts the frame the ring's width outside its widget and above its neighbours.
class RingStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
            // Both margins are outerWidth plus innerWidth, 2 + 1 = 3 pixels, so the whole ring
            // lies outside the widget.
            return FocusRing.width();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_FocusFrame_AboveWidget) {
            // Nonzero puts the frame above the widget and its siblings, so neighbours cannot cover
            // the ring.
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool takesRing(const QWidget* widget) {
    // Any QAbstractButton subclass qualifies, not only push buttons.
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

} // namespace

FocusRingFrame::FocusRingFrame(QWidget* parent) : QFocusFrame(parent) {
    auto* style = new RingStyle;
    // QWidget::setStyle does not take ownership, so the frame, as parent, deletes the style with
    // itself.
    style->setParent(this);
    setStyle(style);
}

FocusRingLook focusRingOn(const QColor& background) {
    // On the teal window (0, 128, 128), luminance about 0.170 against yellow's 0.928, the ratio is
    // about 4.4, so the ring stays as it is; on white it is about 1.07, and black becomes the
    // outer band.
    if (contrastRatio(FocusRing.outer, background) >= VisibleOutlineContrast) {
        return FocusRing;
    }
    // Only the colours swap; the bands keep their widths, 2 outer and 1 inner.
    return {FocusRing.inner, FocusRing.outerWidth, FocusRing.outer, FocusRing.innerWidth};
}

void FocusRingFrame::paintEvent(QPaintEvent* /*event*/) {
    // The style's mask leaves only the ring's band outside the widget to paint.
    const FocusRingLook look = focusRingOn(palette().color(QPalette::Window));
    QPainter painter(this);
    painter.fillRect(rect(), look.outer);
    const int outer = look.outerWidth;
    // The inner colour fills everything inside the outer band; only its 1-pixel strip outside the
    // widget is seen.
    painter.fillRect(rect().adjusted(outer, outer, -outer, -outer), look.inner);
}

void showFocusRing(QWidget& window) {
    showFocusRing(window, &takesRing);
}

void showFocusRing(QWidget& window, std::function<bool(const QWidget*)> takes) {
    auto* ring = new FocusRingFrame(&window);
    // Capturing the window by reference is bounded by the ring, a child of the window, which also
    // ends the connection below.
    const auto follow = [ring, &window, takes = std::move(takes)](QWidget* focused) {
        ring->setWidget(focused != nullptr && focused->window() == &window && takes(focused)
                            ? focused
                            : nullptr);
    };
    QObject::connect(qApp, &QApplication::focusChanged, ring,
                     [follow](QWidget* /*old*/, QWidget* now) { follow(now); });
    // focusChanged reports only later changes, so a control already focused is ringed here.
    follow(window.focusWidget());
}

} // namespace pellix
