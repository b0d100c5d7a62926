// A focus indicator that can be seen on the teal window: a ring around the focused box or button,
// drawn outside it, so that no control moves or changes size.
#pragma once

#include <QColor>
#include <QFocusFrame>
#include <functional>

namespace pellix {

// Two colours, so that one of them stands out from whatever lies next to the ring: yellow on the
// teal background and on the dark boxes, black on light buttons and on white.
struct FocusRingLook {
    QColor outer;
    int outerWidth;
    QColor inner;
    int innerWidth;

    [[nodiscard]] constexpr int width() const { return outerWidth + innerWidth; }
};

inline constexpr FocusRingLook FocusRing{QColor(255, 255, 0), 2, QColor(0, 0, 0), 1};

// The ring on a background: FocusRing, with its colours swapped where the outer one would not
// stand out from the background (yellow on a light window), so that the outer band always does.
[[nodiscard]] FocusRingLook focusRingOn(const QColor& background);

// QFocusFrame keeps the ring on its widget as it moves, hides with it, and stays out of the
// focus chain and out of what screen readers list.
class FocusRingFrame : public QFocusFrame {
    Q_OBJECT

  public:
    explicit FocusRingFrame(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Rings the window's focused box or button from now on; nothing else in it takes the ring.
void showFocusRing(QWidget& window);

// Rings the window's focused control from now on where takes says it takes one. The ring shows
// from the first focus, however the focus came.
void showFocusRing(QWidget& window, std::function<bool(const QWidget*)> takes);

} // namespace pellix
