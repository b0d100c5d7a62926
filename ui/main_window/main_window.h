// Feuille1, the main window: it owns the form, the design its boxes feed, and the schematic
// window; it holds the context menu and the commands of its two push buttons.
#pragma once

#include "calc/export/design_file.h"
#include "ui/build_window/build_window.h"
#include "ui/main_window/main_form.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/keyboard.h"
#include "ui/schematic/schematic_window.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;

namespace pellix {

class DesignFiles;
class DesignModel;

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Open Schematic: shows the one schematic window, creating it if the user closed it.
    void showSchematic();
    // Exit: closes every window and ends the program, after asking about an unsaved design.
    void exitProgram();
    // A signal is ending the program: an unsaved design is kept as the recovery copy at once,
    // and the program ends without asking anything.
    void endBySignal(int signalNumber);

    // The schematic window while it is open, or null.
    [[nodiscard]] SchematicWindow* schematicWindow() const { return schematic; }

    // Open Build: shows the one Build window, creating it if the user closed it.
    void showBuild();
    // The Build window while it is open, or null.
    [[nodiscard]] BuildWindow* buildWindow() const { return build; }

    // The design the boxes feed.
    [[nodiscard]] const DesignModel& designModel() const { return *model; }
    // The design as a document: its file, saving and opening.
    [[nodiscard]] DesignFiles& designFiles() const { return *files; }

    // What the window says about a part named as the schematic names it ("Ra1", "C1"): its
    // value label's note, or the name alone while the label shows no value.
    [[nodiscard]] QString partToolTip(const QString& part) const;

    // Whether there is a parts list to copy: a section with results or a typed component.
    [[nodiscard]] bool hasPartsList() const;
    // Puts the bill of materials on the clipboard, as tab-separated text and as a table; while a
    // section has no results it copies nothing and tells the user which and what to do.
    void copyPartsList() const;
    // The dialogs every window asks and reports through: this one, its design files and the
    // Build window, now and when it is opened again. The desktop's until a test sets its own.
    void setDialogs(const Dialogs& dialogs);

  protected:
    bool event(QEvent* event) override;
    // Opens within the screen's available area: at a large scale factor the form is taller than a
    // small screen, and scrolls.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // What the value label the menu was opened on shows, as the design holds it; nothing for no
    // label or a blank one.
    [[nodiscard]] std::optional<std::string> menuCaption() const;

    [[nodiscard]] WindowActions actions();
    // Puts an opened design into the window: its boxes replayed, its choices set.
    void applyDesign(const crossover::DesignDocument& document);

    DesignModel* model;
    MainForm form;
    DesignFiles* files;
    QMenu* contextMenu = nullptr; // made when first asked for
    QAction* copyValueAction = nullptr;
    QAction* copyListAction = nullptr;
    QAction* openBuildAction = nullptr;
    std::optional<LabelPlace> menuLabel; // the value label the menu was opened on, if any
    bool painted = false;                // whether the window has been painted once
    QPointer<SchematicWindow> schematic; // deletes itself when the user closes it
    QPointer<BuildWindow> build;         // the same
    Dialogs ask;
};

} // namespace pellix
