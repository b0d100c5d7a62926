// A copy of a design that is saved nowhere yet, kept in the user's state folder
// ($XDG_STATE_HOME/Pellix, ~/.local/state/Pellix without it) while the program runs, so that a
// program ended by a signal or a crash leaves it behind for the next start to offer. Each running
// program keeps its own copy, "recovery-PID.pellix", and holds a lock beside it: a copy whose lock
// nobody holds was left by a program that has ended.
#pragma once

#include "calc/result.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace pellix {

// The folder the copies go to.
[[nodiscard]] QString recoveryFolder();

// A copy a program that has ended left behind; the lock is held while it is looked at.
struct LeftBehindCopy {
    QString path;
    QDateTime saved;
    std::shared_ptr<QLockFile> lock;
};

class RecoveryCopy {
  public:
    explicit RecoveryCopy(QString folder = recoveryFolder());
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;
    ~RecoveryCopy() = default;

    // Writes the design's text as this program's copy, all at once.
    crossover::Saved keep(QByteArrayView text);
    // Removes this program's copy, if it wrote one.
    void remove();
    [[nodiscard]] QString path() const { return file; }

    // The newest copy a program that has ended left behind, if any.
    [[nodiscard]] std::optional<LeftBehindCopy> leftBehind() const;
    // Removes a copy that was left behind, with its lock.
    static void forget(const LeftBehindCopy& copy);

  private:
    QString folder;
    QString file;
    std::unique_ptr<QLockFile> lock;
};

} // namespace pellix
