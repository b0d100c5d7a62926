// Writing a file the program produces (a design, the parts list's CSV, the acoustic sum as FRD)
// all at once: the whole content or, on any failure, nothing, with the file that was there left
// as it was; and how a failed save is told.
#pragma once

#include "calc/result.h"

#include <QByteArrayView>
#include <QString>

namespace pellix {

// Writes bytes to path through a temporary file that replaces the old one only once every byte
// has reached the disk. On failure path is untouched and the reason is short, lowercase-first and
// names no folder: "the folder is read-only", "no space left on device".
[[nodiscard]] crossover::Saved writeWholeFile(const QString& path, QByteArrayView bytes);

// How every failed save reads: "speaker.pellix was not saved: the folder is read-only."
[[nodiscard]] QString notSavedMessage(const QString& path, const crossover::Failure& failure);

} // namespace pellix
