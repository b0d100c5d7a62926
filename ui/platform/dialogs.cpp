#include "ui/platform/dialogs.h"

#include <QFileDialog>

namespace pellix {

Dialogs desktopDialogs() {
    return {
        [](QWidget* parent, const FileQuestion& question) {
            return QFileDialog::getOpenFileName(parent, question.title, QString(), question.filter);
        },
        [](QWidget* parent, const FileQuestion& question) {
            return QFileDialog::getSaveFileName(parent, question.title, question.suggested,
                                                question.filter);
        },
        [](QWidget* parent, const QString& question) {
            return QMessageBox::question(
                parent, QStringLiteral("Pellix"), question,
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        },
        [](QWidget* parent, const QString& title, const QString& message) {
            QMessageBox::warning(parent, title, message);
        },
    };
}

} // namespace pellix
