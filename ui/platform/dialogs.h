// The dialogs every window asks the user through: a file to open, a file to save to, whether to
// save changes, a question with two answers, and a message. The windows get one set from the main
// window; the desktop's by default, a test's own in its place. The desktop's open over the window
// that asked and give it the focus back where it was.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pellix {

// What a file dialog shows: its title, its filters ("CSV files (*.csv);;All files (*)") and, when
// saving, the name it suggests and the suffix a name typed without one gets ("csv").
struct FileQuestion {
    QString title;
    QString filter;
    QString suggested = {};
    QString suffix = {};
};

// The file a save writes for the path the user answered: the path with the question's suffix
// added where its name has none ("bom" becomes "bom.csv"), else as it stands.
[[nodiscard]] QString savedPath(const QString& answer, const FileQuestion& question);

struct Dialogs {
    // The file to open, or empty when the user cancels.
    std::function<QString(QWidget* parent, const FileQuestion& question)> openPath;
    // The file to save to, starting from the suggestion, or empty when the user cancels.
    std::function<QString(QWidget* parent, const FileQuestion& question)> savePath;
    // "Save changes to NAME.pellix?": Save, Discard or Cancel.
    std::function<QMessageBox::StandardButton(QWidget* parent, const QString& question)> askToSave;
    // A question with two answers: true for `yes` ("Open", "Save"), false for `no` (Escape too),
    // nothing when the dialog ended without an answer (the program is ending).
    std::function<std::optional<bool>(QWidget* parent, const QString& question, const QString& yes,
                                      const QString& no)>
        confirm;
    // A refusal or a failed save, under the title of what was asked ("Save as CSV").
    std::function<void(QWidget* parent, const QString& title, const QString& message)> report;
};

// File dialogs and message boxes.
[[nodiscard]] Dialogs desktopDialogs();

} // namespace pellix
