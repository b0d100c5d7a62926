// Without a display to open, Qt gives up inside the QApplication constructor with a fatal message
// that advises reinstalling and then aborts. NoDisplayGuard turns that into one line that names
// what was tried, and exit status 1.
#pragma once

#include <QString>

namespace pellix {

// The line printed when no display can be opened, from the environment variables that choose
// and name it (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY).
[[nodiscard]] QString noDisplayMessage();

// Lives across the QApplication constructor: holds back Qt's messages meanwhile, from whichever
// thread logs them, and ends the program with noDisplayMessage() if Qt finds no platform to run
// on. Once the application exists, opened() passes the held messages on, in the order they came,
// and the guard steps aside. One guard at a time.
class NoDisplayGuard {
  public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    Q_DISABLE_COPY_MOVE(NoDisplayGuard)

    void opened();
};

} // namespace pellix
