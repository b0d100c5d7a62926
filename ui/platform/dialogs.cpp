#include "ui/platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <utility>

namespace pellix {
namespace {

// The window a dialog opens over: the window that asked, which is the program's active window
// when a key or a menu entry in it asked (the main window answers the design's commands of
// every window); else the window of the widget given.
QWidget* askingWindow(QWidget* parent) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && (parent == nullptr || parent->window() != active)) {
        return active;
    }
    return parent;
}

// Asks over the window that asked, then gives it the focus back where it was.
template <typename Ask> auto overAskingWindow(QWidget* parent, Ask&& ask) {
    QWidget* over = askingWindow(parent);
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const QPointer<QWidget> window = over != nullptr ? over->window() : nullptr;
    auto answer = std::forward<Ask>(ask)(over);
    // Each pointer is read once: the dialog may have closed either window.
    if (QWidget* const back = window.data(); back != nullptr && back->isVisible()) {
        back->activateWindow();
        if (QWidget* const control = focused.data();
            control != nullptr && control->window() == back) {
            control->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    return answer;
}

} // namespace

QString savedPath(const QString& answer, const FileQuestion& question) {
    if (answer.isEmpty() || question.suffix.isEmpty() || !QFileInfo(answer).suffix().isEmpty()) {
        return answer;
    }
    return answer + QLatin1Char('.') + question.suffix;
}

Dialogs desktopDialogs() {
    return {
        [](QWidget* parent, const FileQuestion& question) {
            return overAskingWindow(parent, [&question](QWidget* over) {
                return QFileDialog::getOpenFileName(over, question.title, QString(),
                                                    question.filter);
            });
        },
        [](QWidget* parent, const FileQuestion& question) {
            return overAskingWindow(parent, [&question](QWidget* over) {
                return QFileDialog::getSaveFileName(over, question.title, question.suggested,
                                                    question.filter);
            });
        },
        [](QWidget* parent, const QString& question) {
            return overAskingWindow(parent, [&question](QWidget* over) {
                return QMessageBox::question(over, QStringLiteral("Pellix"), question,
                                             QMessageBox::Save | QMessageBox::Discard |
                                                 QMessageBox::Cancel,
                                             QMessageBox::Save);
            });
        },
        [](QWidget* parent, const QString& question, const QString& yes, const QString& no) {
            return overAskingWindow(parent, [&](QWidget* over) {
                QMessageBox box(QMessageBox::Question, QStringLiteral("Pellix"), question,
                                QMessageBox::NoButton, over);
                QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
                QPushButton* reject = box.addButton(no, QMessageBox::RejectRole);
                box.setDefaultButton(accept);
                box.exec();
                return box.clickedButton() == accept   ? std::optional(true)
                       : box.clickedButton() == reject ? std::optional(false)
                                                       : std::nullopt;
            });
        },
        [](QWidget* parent, const QString& title, const QString& message) {
            overAskingWindow(parent, [&title, &message](QWidget* over) {
                QMessageBox::warning(over, title, message);
                return true;
            });
        },
    };
}

} // namespace pellix
