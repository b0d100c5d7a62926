#include "ui/platform/parallel_start.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDBusConnection>
#include <algorithm>
#include <array>
#include <fontconfig/fontconfig.h>
#include <utility>

namespace pellix {
namespace {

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

// The fontconfig thread keeps the main thread's priority. At the lowest one (nice 19) it took
// only time the main thread left, but a program cannot end before each of its threads has run
// once more, to finish or to die, and beside two busy processes a thread at nice 19 gets about
// one part in seventy of a CPU: on a 2-CPU machine with two busy loops the process ran on for up
// to 1.5 s after Ctrl+Q (3.7 s under more load), and as long when finish() let that thread go
// instead of joining it. Nor can an ordinary user take the priority back at the close: the kernel
// lets a thread lower its nice value only as far as RLIMIT_NICE allows, 0 by default. At the
// program's own priority the same closes took at most 0.18 s, and the start was as quick (see
// bench/startup/README.md): on two CPUs its few milliseconds of work fit beside the main thread
// and the display server, which spend most of the start waiting on each other.
ParallelStart::ParallelStart() : fontconfig([] { FcInit(); }) {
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
