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

// Shrinks the window, frame and all, to the available area of its screen where it is larger, then
// moves it just enough to lie inside; a window that fits where it is stays there. Where its
// controls cannot shrink that far (a fixed size, or a layout's minimum), they go into a scroll
// area first: the window takes the room there is and they scroll in it. A window that fits keeps
// its controls as they are, and one that paints itself, with no controls, its size.
void fitOnScreen(QWidget& window);

// Whether the window's controls scroll in it: fitOnScreen found them too large for its screen.
[[nodiscard]] bool scrollsContent(const QWidget& window);

} // namespace pellix
