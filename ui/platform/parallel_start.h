// Start-up work that need not wait for the main thread, done on threads of its own:
//  - fontconfig reads its configuration and font cache while the main thread loads Qt's
//    platform plugin and waits for the display to answer. Nothing waits for it: should Qt need
//    fontconfig first, it starts fontconfig itself, and fontconfig keeps whichever is ready
//    first. It runs at the program's own priority, so that it is done soon even on a busy
//    machine, and the exit, which joins it, finds it done;
//  - as soon as the application has its platform, while the rest of the QApplication is being
//    built, the connection to the session bus is made: the accessibility bridge's first question
//    would otherwise make it, and wait for the bus to answer, on the main thread. Only where the
//    environment names the bus outright (see busReachableWithoutLaunch).
// Both do only what Qt would otherwise do on the main thread, and leave it where Qt shares it
// between threads: fontconfig's configuration, and the application's session bus connection.
// Both are mostly time the main thread spends waiting anyway, for the display or for the bus.
#pragma once

#include <QByteArray>
#include <thread>

namespace pellix {

// Whether the session bus at this address (DBUS_SESSION_BUS_ADDRESS) is reached without
// launching or looking for one. Without an address, or where any of its ';'-separated entries is
// an "autolaunch:" one (which starts a bus) or a "unixexec:" one (which starts the program it
// names to carry the connection), the bus library forks from the connecting thread, and its child
// does more between fork and exec than is safe in a copy of a busy multithreaded process: done off
// the main thread, it was seen to hang (in the sanitizer build, one start in twenty to fifty) and
// the first window with it. Such a connection stays on the main thread, where Qt makes it.
[[nodiscard]] bool busReachableWithoutLaunch(const QByteArray& address);

class ParallelStart {
  public:
    // Starts fontconfig, and asks the QApplication to come back once it has its platform. Make
    // it before the QApplication, and only one at a time.
    ParallelStart();
    ~ParallelStart();
    Q_DISABLE_COPY_MOVE(ParallelStart)

    // Waits for the threads. Call it before the QApplication is destroyed.
    void finish();

  private:
    friend void applicationHasPlatform();
    void platformReady();

    std::jthread fontconfig;
    std::jthread bus;
};

} // namespace pellix
