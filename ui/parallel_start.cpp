#include "parallel_start.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <fontconfig/fontconfig.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace pellix {
namespace {

// The nice value of the fontconfig thread: the lowest priority, as for any background work.
constexpr int BackgroundNice = 19;

// The start-up waiting for its application, if any.
ParallelStart* waiting = nullptr;

} // namespace

// Called from the QApplication constructor once the platform integration exists, before the
// application's style, palettes and input methods are set up.
void applicationHasPlatform() {
    if (waiting != nullptr) {
        std::exchange(waiting, nullptr)->platformReady();
    }
}

ParallelStart::ParallelStart()
    : fontconfig([] {
          // Only this thread is lowered: on Linux a nice value belongs to the thread.
          static_cast<void>(setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), BackgroundNice));
          FcInit();
      }) {
    waiting = this;
    qAddPreRoutine(&applicationHasPlatform);
}

ParallelStart::~ParallelStart() {
    finish();
}

bool busReachableWithoutLaunch(const QByteArray& address) {
    return !address.isEmpty() && !address.contains("autolaunch:");
}

void ParallelStart::platformReady() {
    if (!busReachableWithoutLaunch(qgetenv("DBUS_SESSION_BUS_ADDRESS"))) {
        return;
    }
    // The application's one session bus connection, which every user shares.
    bus = std::jthread([] { static_cast<void>(QDBusConnection::sessionBus()); });
}

void ParallelStart::finish() {
    if (waiting == this) {
        waiting = nullptr;
    }
    for (std::jthread* thread : {&fontconfig, &bus}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
}

} // namespace pellix
