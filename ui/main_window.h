// Feuille1, the main window: four component boxes, four frequency boxes, twenty result rows and
// the two push buttons. Every change of a box's text recomputes that box's section at once.
#pragma once

#include "schematic_window.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QAction;
class QLabel;
class QLocale;
class QMenu;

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

    // What the window says about a part named as the schematic names it ("Ra1", "C1"): its
    // value label's tooltip, or the name alone while the label shows no value.
    [[nodiscard]] QString partToolTip(const QString& part) const;

    // Whether any section shows results, and so whether there is a parts list to copy.
    [[nodiscard]] bool hasPartsList() const;
    // Puts every section with results on the clipboard, as tab-separated text and as a table.
    void copyPartsList() const;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct SectionView;

    void createControls();
    void connectSections();
    void setFocusOrder();
    void sectionChanged(SectionView& sectionView, bool frequencyChanged);
    void refreshEchoNote(const SectionView& sectionView, const QLocale& locale);
    [[nodiscard]] SectionView& partnerOf(const SectionView& sectionView);

    std::vector<SectionView> sections; // in the order of the section table
    QMenu* contextMenu = nullptr;      // made when first asked for
    QAction* copyValueAction = nullptr;
    QAction* copyListAction = nullptr;
    QPointer<QLabel> menuLabel;          // the value label the menu was opened on, if any
    bool painted = false;                // whether the window has been painted once
    QPointer<SchematicWindow> schematic; // deletes itself when the user closes it
};

} // namespace pellix
