#include "parallel_start.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDBusConnection>
#include <algorithm>
#include <array>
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

// Session bus transports with which the bus library forks from the connecting thread: one starts
// a bus, the other the program that carries the connection over its standard input and output.
constexpr auto ForkingTransports = std::to_array<QByteArrayView>({"autolaunch", "unixexec"});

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
    if (address.isEmpty()) {
        return false;
    }
    // The library tries the entries in turn, so any of them may be the one it forks for. A value
    // cannot hold a bare ':' (it is written %3a), so the first one ends the transport's name.
    return std::ranges::none_of(address.split(';'), [](const QByteArray& entry) {
        const auto transport =
            QByteArrayView(entry).first(std::max(entry.indexOf(':'), qsizetype{0}));
        return std::ranges::find(ForkingTransports, transport) != ForkingTransports.end();
    });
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
