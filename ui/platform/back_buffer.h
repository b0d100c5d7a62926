// The main window's back buffer, readied between show() and the first paint.
#pragma once

class QWidget;

namespace pellix {

// Sizes a shown top-level window's back buffer and faults all of its pages in with one system
// call. The first paint fills the whole buffer, and taking its pages one fault at a time is slow
// on a virtual machine: for the main window's 302 pages, 3.6 to 4.3 ms where this was measured,
// against about 2 ms for the one call and the writes after it. Done only where the buffer is an
// image from the moment it is sized (X11, offscreen) and Qt does not scale the window, which
// keeps the buffer out of reach until the first paint; elsewhere, and on kernels before Linux
// 5.14, it does nothing. Returns whether the pages were faulted in.
bool prepareBackBuffer(QWidget& window);

} // namespace pellix
