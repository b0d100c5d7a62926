#include "ui/platform/whole_file.h"

#include <QSaveFile>

namespace pellix {

bool writeWholeFile(const QString& path, QByteArrayView bytes, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // QSaveFile buffers the writes and commit() renames the temporary file even when flushing
    // that buffer failed (a full disk, say): every write and the flush are checked before it.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace pellix
