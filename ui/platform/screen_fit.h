// Keeping a window inside the screen's available area (the screen less its panels) when it is
// shown: a large scale factor can make a window's place or size too large for a small screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace pellix {

// Where a window's frame goes so that it stays inside the screen's available area: where it is
// while it fits, else moved up or left just enough, but never above or left of the area's origin.
[[nodiscard]] QPoint fittedPosition(const QRect& frame, const QRect& available);

// The frame the window will get: its own once it has one, else that of a window already framed
// (the main window), whose decorations it shares.
[[nodiscard]] QMargins expectedFrame(const QWidget& window);

// Shrinks the window, frame and all, to the available area of its screen where it is larger (not
// below its minimum size), then moves it just enough to lie inside; a window that fits where it
// is stays there.
void fitOnScreen(QWidget& window);

} // namespace pellix
