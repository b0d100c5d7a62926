/*
 * Catches SIGTERM and SIGHUP with a handler that only writes the signal's number, as one byte,
 * into one end of a Unix socket pair. A QSocketNotifier on the other end wakes the event loop,
 * which reads the byte and emits arrived on the object's own thread. The constructor installs the
 * handlers only once the pair and the notifier exist; the destructor puts the default actions back
 * before it closes both ends.
 */
#include "ui/platform/termination_signals.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace pellix {
namespace {

constexpr std::array Caught{SIGTERM, SIGHUP};

// The handler may only write to a descriptor: the signal's number goes down a socket pair whose
// other end the event loop reads.
std::array<int, 2> pipeEnds{-1, -1};

extern "C" void onSignal(int signalNumber) {
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds.data()) != 0) {
        // Without a socket pair no handler is installed, so both signals keep their default action
        // and arrived is never emitted.
        pipeEnds = {-1, -1};
        return;
    }
    notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : Caught) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    for (const int signalNumber : Caught) {
        std::signal(signalNumber, SIG_DFL);
    }
    for (int& end : pipeEnds) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

void TerminationSignals::readPipe() {
    unsigned char byte = 0;
    if (::read(pipeEnds[1], &byte, 1) == 1) {
        emit arrived(byte);
    }
}

} // namespace pellix
