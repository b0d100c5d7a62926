// Feuille1, the main window: four component boxes, four frequency boxes, twenty result rows and
// the two push buttons. Every change of a box's text recomputes that box's section at once.
#pragma once

#include "schematic_window.h"

#include <QPointer>
#include <QWidget>

namespace pellix {

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Open Schematic: shows the one schematic window, creating it if the user closed it.
    void showSchematic();
    // Exit: closes both windows and ends the program, asking nothing.
    void exitProgram();

    // The schematic window while it is open, or null.
    [[nodiscard]] SchematicWindow* schematicWindow() const { return schematic; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createControls();
    void connectSections();
    void setFocusOrder();

    QPointer<SchematicWindow> schematic; // deletes itself when the user closes it
};

} // namespace pellix
