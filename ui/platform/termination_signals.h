// SIGTERM and SIGHUP (a logout, a kill, a closed terminal) told to the program as a Qt signal in
// its own thread, so that it can keep what it must before it ends.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace pellix {

// The exit status of a program a signal ended is this plus the signal's number, as shells say.
inline constexpr int SignalStatusBase = 128;

class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    // Catches the signals from now on; only one may exist at a time.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  signals:
    // The number of the signal that arrived.
    void arrived(int signalNumber);

  private:
    void readPipe();

    QSocketNotifier* notifier = nullptr;
};

} // namespace pellix
