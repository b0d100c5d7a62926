// Writing a file the program produces (the parts list's CSV, and any file to come) all at once:
// the whole content or, on any failure, nothing, with the file that was there left as it was.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace pellix {

// Writes bytes to path through a temporary file that replaces the old one only once every byte
// has reached the disk; on failure the reason (as the system gives it, "No space left on device")
// is in error and path is untouched.
[[nodiscard]] bool writeWholeFile(const QString& path, QByteArrayView bytes, QString& error);

} // namespace pellix
