/*
 * Keeps a recovery copy per process, named by its process id, under a lock held from the first
 * successful keep until remove. Locks never go stale by age, so another process can lock a copy
 * only after its owner has ended. leftBehind uses this to find such a copy, newest first.
 */
#include "ui/model/recovery_copy.h"

#include "ui/platform/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellix {
namespace {

const QString CopyPrefix = QStringLiteral("recovery-");
const QString CopySuffix = QStringLiteral(".pellix");
const QString LockSuffix = QStringLiteral(".lock");

QString lockPathOf(const QString& copy) {
    return copy + LockSuffix;
}

// A lock that only the death of the program holding it makes stale, however old it is.
std::unique_ptr<QLockFile> lockFor(const QString& copy) {
    auto lock = std::make_unique<QLockFile>(lockPathOf(copy));
    // Zero turns off the age test; the lock goes stale only when its holder's process is gone.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QString recoveryFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or relative XDG_STATE_HOME falls back to ~/.local/state.
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    }
    return QDir(state).filePath(QStringLiteral("Pellix"));
}

RecoveryCopy::RecoveryCopy(QString copyFolder)
    : folder(std::move(copyFolder)),
      file(QDir(folder).filePath(CopyPrefix + QString::number(QCoreApplication::applicationPid()) +
                                 CopySuffix)) {}

crossover::Saved RecoveryCopy::keep(QByteArrayView text) {
    // The folder and lock are set up on the first keep only; after a failure no lock is kept, so
    // the next keep tries again.
    if (!lock) {
        if (!QDir().mkpath(folder)) {
            return crossover::Failure{"the state folder cannot be made"};
        }
        auto held = lockFor(file);
        if (!held->tryLock(0)) {
            return crossover::Failure{"the copy's lock is held"};
        }
        lock = std::move(held);
    }
    return writeWholeFile(file, text);
}

void RecoveryCopy::remove() {
    if (lock) {
        QFile::remove(file);
        lock.reset(); // unlocks and removes the lock file
    }
}

std::optional<LeftBehindCopy> RecoveryCopy::leftBehind() const {
    const QFileInfoList copies = QDir(folder).entryInfoList(
        {CopyPrefix + QLatin1Char('*') + CopySuffix}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& copy : copies) {
        const QString path = copy.absoluteFilePath();
        if (path == QFileInfo(file).absoluteFilePath()) {
            continue;
        }
        std::shared_ptr<QLockFile> held = lockFor(path);
        // Holding the lock keeps any other running program from offering the same copy.
        if (held->tryLock(0)) {
            return LeftBehindCopy{path, copy.lastModified(), std::move(held)};
        }
    }
    return std::nullopt;
}

void RecoveryCopy::forget(const LeftBehindCopy& copy) {
    QFile::remove(copy.path);
    copy.lock->unlock();
}

} // namespace pellix
