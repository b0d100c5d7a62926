// Build: the crossover the user will really build. At the top the choice of parts; a Response tab
// with the live response of the whole filter, and a Parts tab with the bill of materials. It
// follows every change of the design while it is open.
#pragma once

#include "ui/platform/dialogs.h"
#include "ui/platform/keyboard.h"

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QRadioButton;
class QTabWidget;

namespace pellix {

class DesignModel;
class DriversTab;
class PartsTab;
class ResponseTab;

class BuildWindow : public QWidget {
    Q_OBJECT

  public:
    BuildWindow(DesignModel& model, const WindowActions& actions, QWidget* parent = nullptr);

    [[nodiscard]] ResponseTab& response() const { return *responseTab; }
    [[nodiscard]] PartsTab& parts() const { return *partsTab; }
    [[nodiscard]] DriversTab& drivers() const { return *driversTab; }
    [[nodiscard]] QTabWidget& tabs() const { return *tabWidget; }

    // The plot's context menu, made on first use.
    [[nodiscard]] QMenu& plotMenu();
    // The Parts table's context menu, made on first use.
    [[nodiscard]] QMenu& partsMenu();

    // Brings both tabs up to date at once, rather than on the next turn of the event loop.
    void refreshNow();

    void copyResponseData() const;
    void copyPicture() const;
    void copyNetlist() const;
    // Save acoustic sum as FRD…: the acoustic sum with the chosen parts, asked a path for.
    void saveAcousticSum();
    // The file text of the acoustic sum on show; empty while there is none.
    [[nodiscard]] QString acousticSumText() const;

    // The dialogs the window and its tabs ask and report through.
    void setDialogs(const Dialogs& dialogs);

  protected:
    // Opens within the screen's available area: a large scale factor makes the window's first
    // size taller than a small screen.
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void scheduleRefresh();
    // Brings the tab on show up to date; the other follows when it is shown.
    void refreshShown();

    DesignModel& model;
    WindowActions actions;
    QRadioButton* fine;
    QRadioButton* coarse;
    QTabWidget* tabWidget;
    ResponseTab* responseTab;
    PartsTab* partsTab;
    DriversTab* driversTab;
    QMenu* menu = nullptr;
    QMenu* tableMenu = nullptr;
    QAction* saveSum = nullptr;
    Dialogs ask;
    bool refreshPending = false;
    bool responseStale = false;
    bool partsStale = false;
    bool driversStale = false;
};

} // namespace pellix
