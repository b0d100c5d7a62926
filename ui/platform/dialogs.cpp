#include "ui/platform/dialogs.h"

#include <QFileDialog>
#include <QPushButton>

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
        [](QWidget* parent, const QString& question, const QString& yes, const QString& no) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Pellix"), question,
                            QMessageBox::NoButton, parent);
            QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
            QPushButton* reject = box.addButton(no, QMessageBox::RejectRole);
            box.setDefaultButton(accept);
            box.exec();
            return box.clickedButton() == accept   ? std::optional(true)
                   : box.clickedButton() == reject ? std::optional(false)
                                                   : std::nullopt;
        },
        [](QWidget* parent, const QString& title, const QString& message) {
            QMessageBox::warning(parent, title, message);
        },
    };
}

} // namespace pellix
