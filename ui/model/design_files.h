// The design as a document: opening and saving design files, the recent designs, the main
// window's title with the file's name and its modified mark, and the question before unsaved
// changes to a file would be lost. With no file in play nothing asks anything, as before files.
#pragma once

#include "calc/export/design_file.h"
#include "calc/result.h"
#include "ui/platform/dialogs.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;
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

    DesignFiles(DesignModel& model, QWidget& window, Apply apply);

    void setDialogs(Dialogs dialogs) { ask = std::move(dialogs); }

    // Open design…: asks about unsaved changes, then for a file.
    void openDesign();
    // Opens a file after asking about unsaved changes; false when it was not opened.
    bool openPath(const QString& path);
    // Save design: to the open file, or as a new one.
    bool save();
    // Save design as…: asks for a file, adding .pellix to a name without an extension.
    bool saveAs();

    // Whether the user lets the design go: true with nothing unsaved in a file, after a save, or
    // after Discard; false after Cancel or a failed save.
    [[nodiscard]] bool maySetAside();

    // The file in play, if any, and whether the design changed since it was opened or saved.
    [[nodiscard]] const std::optional<QString>& path() const { return filePath; }
    [[nodiscard]] bool modified() const { return changed; }
    [[nodiscard]] QStringList recentDesigns() const;

    // Open design…, Save design, Save design as… and Open recent, with their keys.
    void addEntries(QMenu& menu);
    // Ctrl+O, Ctrl+S and Ctrl+Shift+S in a window.
    void addKeys(QWidget& window);

  private:
    [[nodiscard]] crossover::DesignDocument document() const;
    bool saveTo(const QString& path);
    void opened(const QString& path);
    void remember(const QString& path);
    void setChanged(bool now);
    void showTitle();

    DesignModel& model;
    QWidget& window;
    Apply apply;
    Dialogs ask;
    QString programTitle; // the window's title before any file: "Pellix v5.0"
    std::optional<QString> filePath;
    bool changed = false;
    bool applying = false; // a design is being put in: its edits change nothing
};

} // namespace pellix
