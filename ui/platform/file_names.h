// File names between the system, which holds them as bytes, and the windows, which hold them as
// QString. Qt reads a name as UTF-8 and turns each byte that is not UTF-8 into U+FFFD, after which
// the file cannot be found; here such a byte stands for itself as a lone surrogate (U+DC80 to
// U+DCFF, which UTF-8 never holds), so that every name the system gives opens again.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>

namespace pellix {

// A name as the system gave it (a command-line argument, say) as the windows hold it.
[[nodiscard]] QString fileNameFromSystem(QByteArrayView bytes);

// The bytes of a name the windows hold, as the system holds them.
[[nodiscard]] QByteArray systemFileName(const QString& name);

[[nodiscard]] inline std::filesystem::path systemPath(const QString& path) {
    return {systemFileName(path).toStdString()};
}

} // namespace pellix
