// The Build window's Parts tab: the bill of materials for the parts chosen at the top and the
// channel count, as a table the user can select rows of and copy, and save as CSV.
#pragma once

#include "ui/model/parts_list.h"
#include "ui/platform/dialogs.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace pellix {

class DesignModel;

class PartsTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(PartsTable newTable);
    [[nodiscard]] const PartsTable& table() const { return shown; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

  private:
    PartsTable shown;
};

class PartsTab : public QWidget {
    Q_OBJECT

  public:
    PartsTab(DesignModel& model, QWidget* parent = nullptr);

    // Lists the design as it is now; the window calls it when the tab shows or the design changes.
    void refresh();
    // The dialogs Save as CSV… asks and reports through; the window's.
    void setDialogs(Dialogs dialogs);

    [[nodiscard]] QTableView* view() const { return tableView; }
    [[nodiscard]] const PartsTableModel& tableModel() const { return *rows; }
    // Ctrl+C in the table: the selected rows without the header.
    void copySelectedRows() const;
    // Save as CSV…: refuses while a section has no results (the list would be incomplete), else
    // asks for a file and writes it, telling the user when that fails.
    void saveAsCsv();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    DesignModel& model;
    PartsTableModel* rows;
    QSpinBox* channels;
    QTableView* tableView;
    QLabel* unlisted;
    QLabel* swapped;
    QPushButton* save;
    Dialogs ask;
};

} // namespace pellix
