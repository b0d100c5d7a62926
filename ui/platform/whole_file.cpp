#include "ui/platform/whole_file.h"

#include "ui/platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>
#include <unistd.h>

namespace pellix {
namespace {

// Why a write to path failed: what the folder or the file says of itself where that explains
// it, else the system's words with any path in them cut down to the file's name.
crossover::Failure failureAt(const QString& path, const QString& systemError) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    QString reason;
    if (!folder.exists()) {
        reason = QStringLiteral("the folder does not exist");
    } else if (!folder.isDir()) {
        reason = QStringLiteral("%1 is not a folder").arg(folder.fileName());
    } else if (file.isDir()) {
        reason = QStringLiteral("it is a folder");
    } else if (file.exists() && !file.isWritable()) {
        reason = QStringLiteral("the file is read-only");
    } else if (!folder.isWritable()) {
        reason = QStringLiteral("the folder is read-only");
    } else {
        reason = systemError;
        for (const QString& whole :
             {file.absoluteFilePath(), QDir::toNativeSeparators(path), path}) {
            reason.replace(whole, file.fileName());
        }
        if (!reason.isEmpty()) {
            reason[0] = reason[0].toLower();
        }
    }
    return {reason.toStdString()};
}

// The new file, written beside the old one, belongs to whoever saves it: it takes the old file's
// owner and group where the user may give them (root, or a group the user is in), or at least
// the group. The permissions the new file already has from the old one.
void keepOwnerAndGroup(const QString& path, int handle) {
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) != 0) {
        return;
    }
    if (::fchown(handle, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = ::fchown(handle, static_cast<uid_t>(-1), old.st_gid);
    }
}

} // namespace

crossover::Saved writeWholeFile(const QString& path, QByteArrayView bytes) {
    // A name holding bytes that are not UTF-8 (opened from the command line) cannot be given to
    // Qt's files, which would write another file: the save is refused rather than go astray.
    if (systemFileName(path) != QFile::encodeName(path)) {
        return crossover::Failure{"its name is not UTF-8 text; save it under another name"};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failureAt(path, file.errorString());
    }
    // QSaveFile buffers the writes and commit() renames the temporary file even when flushing
    // that buffer failed (a full disk, say): every write and the flush are checked before it.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return failureAt(path, error);
    }
    keepOwnerAndGroup(path, file.handle());
    if (!file.commit()) {
        return failureAt(path, file.errorString());
    }
    return std::monostate{};
}

QString notSavedMessage(const QString& path, const crossover::Failure& failure) {
    return QStringLiteral("%1 was not saved: %2.")
        .arg(QFileInfo(path).fileName(), QString::fromStdString(failure.reason));
}

} // namespace pellix
