// The design as a document: opening and saving design files, New design, the recent designs, the
// windows' titles with the file's name and its modified mark, the question before an unsaved
// design would be lost, and a recovery copy of it for a program ended by a signal. With no file
// in play, a design of nothing but the eight boxes is let go without a question.
#pragma once

#include "calc/export/design_file.h"
#include "calc/result.h"
#include "ui/model/recovery_copy.h"
#include "ui/platform/dialogs.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;
class QTimer;
class QWidget;

namespace pellix {

class DesignModel;

// The design file at a path, or why it cannot be opened; the message names the file.
[[nodiscard]] crossover::Result<crossover::DesignDocument> readDesignFile(const QString& path);

class DesignFiles : public QObject {
    Q_OBJECT

  public:
    // How a design gets into the window: its boxes replayed, its choices set.
    using Apply = std::function<void(const crossover::DesignDocument&)>;

    // The most recent designs the menu offers.
    static constexpr int MostRecent = 8;
    // How long after the last change the recovery copy is written.
    static constexpr int RecoveryDelayMilliseconds = 3000;

    DesignFiles(DesignModel& model, QWidget& window, Apply apply);

    void setDialogs(Dialogs dialogs) { ask = std::move(dialogs); }

    // New design: asks about an unsaved design, then puts back the design the program starts
    // with; false when the user cancelled.
    bool newDesign();
    // Open design…: asks about an unsaved design, then for a file.
    void openDesign();
    // Opens a file after asking about an unsaved design; false when it was not opened.
    bool openPath(const QString& path);
    // Save design: to the open file, or as a new one.
    bool save();
    // Save design as…: asks for a file, adding .pellix to a name without an extension.
    bool saveAs();

    // Whether the design would be lost: changes to the file in play, or, with none, anything
    // beyond the eight boxes (or a design recovered at start).
    [[nodiscard]] bool unsaved() const;
    // Whether the user lets the design go: true with nothing unsaved, after a save, or after
    // Discard; false after Cancel or a failed save.
    [[nodiscard]] bool maySetAside();

    // The recovery copy: written now when the design is unsaved (a signal is ending the
    // program), removed when the program ends cleanly; offered at start when a program that has
    // ended left one.
    void keepRecoveryNow();
    void endCleanly();
    void offerRecovery();
    [[nodiscard]] QString recoveryPath() const { return recovery.path(); }

    // The file in play, if any, and whether the design changed since it was opened or saved.
    [[nodiscard]] const std::optional<QString>& path() const { return filePath; }
    [[nodiscard]] bool modified() const { return changed; }
    [[nodiscard]] QStringList recentDesigns() const;

    // Another window whose title names the design and shows its modified mark before its own.
    void addTitledWindow(QWidget& other);

    // New design, Open design…, Save design, Save design as… and Open recent, with their keys.
    void addEntries(QMenu& menu);
    // Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S in a window.
    void addKeys(QWidget& window);

  private:
    struct TitledWindow {
        QPointer<QWidget> window;
        QString title; // its own title: "Build"
    };

    [[nodiscard]] crossover::DesignDocument document() const;
    bool openAsked(const QString& path);
    void putInAsNew(const crossover::DesignDocument& design, bool fromRecovery);
    bool saveTo(const QString& path);
    [[nodiscard]] bool changedOnDisk(const QString& path) const;
    void opened(const QString& path, QByteArray content);
    void remember(const QString& path);
    void setChanged(bool now);
    void showTitle();
    void followRecovery();
    void writeRecovery();

    DesignModel& model;
    QWidget& window;
    Apply apply;
    Dialogs ask;
    QString programTitle; // the window's title before any file: "Pellix v5.0"
    QList<TitledWindow> titled;
    std::optional<QString> filePath;
    QByteArray fileFingerprint; // of the file in play as it was opened or saved
    bool changed = false;
    bool recovered = false; // a design recovered at start, saved nowhere yet
    bool applying = false;  // a design is being put in: its edits change nothing
    RecoveryCopy recovery;
    QTimer* recoveryTimer;
};

} // namespace pellix
