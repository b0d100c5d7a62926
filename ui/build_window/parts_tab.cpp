/*
 * Shows the bill of materials as a read-only table, with a channel count, notes on unlisted parts
 * and swapped drivers, and a CSV export. PartsTableModel only holds a PartsTable that refresh
 * rebuilds from the design model each time, resetting the whole model; the view reads cells,
 * tooltips and alignment from it. The channel spin box writes straight to the model, while refresh
 * copies the model's count back only when it differs. Copy and the menu keys are caught by an
 * event filter on the table view, and Save as CSV checks the list is complete before it asks for a
 * path.
 */
#include "ui/build_window/parts_tab.h"

#include "calc/export/bill_of_materials.h"
#include "ui/model/design_model.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/whole_file.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace pellix {
namespace {

// The column of the quantity and of the value: numbers, aligned right.
constexpr int QuantityColumn = 0;
// Quantity and value are the first two columns; data() aligns them right.
constexpr int ValueColumn = 1;

// The column under a header.
constexpr int columnOf(std::string_view header) {
    // Searches the headers at compile time; a header not in the list gives the end's index,
    // BomColumnCount, which the static_assert below refuses.
    const auto* found =
        std::find(crossover::BomHeaders.begin(), crossover::BomHeaders.end(), header);
    return static_cast<int>(found - crossover::BomHeaders.begin());
}
// The columns of free text, which the window's width may cut: their cells tell it whole in a
// tooltip.
constexpr std::array FreeTextColumns{columnOf("References"), columnOf("Note")};
// Fails the build if either free-text header is missing from BomHeaders.
static_assert(std::none_of(FreeTextColumns.begin(), FreeTextColumns.end(), [](int column) {
    return column == static_cast<int>(crossover::BomColumnCount);
}));

// Holds the save dialog's title, filter, suggested file name and extension; savedPath is given it
// too, with the dialog's answer.
const FileQuestion CsvQuestion{QStringLiteral("Save parts list as CSV"),
                               QStringLiteral("CSV files (*.csv);;All files (*)"),
                               QStringLiteral("pellix-parts.csv"), QStringLiteral("csv")};
// Refusals and failures are told under the command's name.
const QString ReportTitle = QStringLiteral("Save as CSV");

} // namespace

void PartsTableModel::setTable(PartsTable newTable) {
    // A full reset around the swap, so views drop every index and read rows and columns again.
    beginResetModel();
    shown = std::move(newTable);
    endResetModel();
}

int PartsTableModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children, as in any flat table.
    return parent.isValid() ? 0 : static_cast<int>(shown.rows.size());
}

int PartsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(crossover::BomColumnCount);
}

QVariant PartsTableModel::data(const QModelIndex& index, int role) const {
    // An index past the held rows gives no data.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // QStringList::value gives an empty string for a column the row lacks.
        return shown.rows[static_cast<std::size_t>(index.row())].value(index.column());
    }
    // Only free-text columns carry a tooltip, the cell's whole text, since the column's width may
    // cut it.
    if (role == Qt::ToolTipRole && std::find(FreeTextColumns.begin(), FreeTextColumns.end(),
                                             index.column()) != FreeTextColumns.end()) {
        return shown.rows[static_cast<std::size_t>(index.row())].value(index.column());
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == QuantityColumn || index.column() == ValueColumn)) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant PartsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // value() leaves sections past the headers blank.
        return PartsTable::headers().value(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ask starts as the desktop dialogs until the window passes its own.
PartsTab::PartsTab(DesignModel& designModel, QWidget* parent)
    : QWidget(parent), model(designModel), rows(new PartsTableModel(this)),
      channels(new QSpinBox(this)), tableView(new QTableView(this)), unlisted(new QLabel(this)),
      swapped(new QLabel(this)), save(new QPushButton(QStringLiteral("Save as CSV\u2026"), this)),
      ask(desktopDialogs()) {
    channels->setObjectName(QStringLiteral("channels"));
    // Range and start value come from the model before the connect below, so this first setValue
    // makes no call to setChannels.
    channels->setRange(DesignModel::MinChannels, DesignModel::MaxChannels);
    channels->setValue(model.channels());
    auto* channelsLabel = new QLabel(QStringLiteral("Channels"), this);
    channelsLabel->setBuddy(channels);
    tableView->setObjectName(QStringLiteral("partsTable"));
    tableView->setAccessibleName(QStringLiteral("Parts"));
    tableView->setModel(rows);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move within it.
    tableView->setTabKeyNavigation(false);
    tableView->verticalHeader()->hide();
    tableView->horizontalHeader()->setStretchLastSection(true);
    // The filter catches Copy and the menu keys on the table; see eventFilter.
    tableView->installEventFilter(this);
    unlisted->setObjectName(QStringLiteral("unlisted"));
    unlisted->setTextFormat(Qt::PlainText);
    unlisted->setWordWrap(true);
    // How the drivers of inverted ways are connected: they need no part, but the builder must know.
    swapped->setObjectName(QStringLiteral("swappedDrivers"));
    swapped->setTextFormat(Qt::PlainText);
    swapped->setWordWrap(true);
    save->setObjectName(QStringLiteral("saveCsv"));

    auto* top = new QHBoxLayout;
    top->addWidget(channelsLabel);
    top->addWidget(channels);
    top->addStretch(1);
    top->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tableView, 1);
    layout->addWidget(unlisted);
    layout->addWidget(swapped);
    // Tab goes channels, save, then the table, although save sits after the stretch in the layout.
    setTabOrder(channels, save);
    setTabOrder(save, tableView);

    // Every change of the box calls setChannels directly.
    connect(channels, &QSpinBox::valueChanged, &model, &DesignModel::setChannels);
    connect(save, &QPushButton::clicked, this, &PartsTab::saveAsCsv);
}

void PartsTab::setDialogs(Dialogs dialogs) {
    ask = std::move(dialogs);
}

void PartsTab::refresh() {
    // Only a differing count is set, because setValue fires valueChanged, which calls setChannels
    // with the model's own count.
    if (channels->value() != model.channels()) {
        channels->setValue(model.channels());
    }
    // The table is rebuilt whole from the model in the figures locale; columns then fit the new
    // contents.
    rows->setTable(partsTable(model, figuresLocale()));
    tableView->resizeColumnsToContents();
    // Each note list shows one entry a line, and its label hides while the list is empty.
    unlisted->setText(rows->table().unlisted.join(QLatin1Char('\n')));
    unlisted->setVisible(!rows->table().unlisted.isEmpty());
    swapped->setText(rows->table().swapped.join(QLatin1Char('\n')));
    swapped->setVisible(!rows->table().swapped.isEmpty());
}

void PartsTab::copySelectedRows() const {
    std::vector<int> selected;
    // Rows come in selection order and are sorted to copy in table order; an empty selection
    // copies nothing and leaves the clipboard as it was.
    for (const auto& index : tableView->selectionModel()->selectedRows()) {
        selected.push_back(index.row());
    }
    if (selected.empty()) {
        return;
    }
    std::sort(selected.begin(), selected.end());
    std::vector<QStringList> cells;
    for (const int row : selected) {
        cells.push_back(rows->table().rows[static_cast<std::size_t>(row)]);
    }
    const auto table = clipboardTable(cells, false);
    auto* mime = new QMimeData;
    mime->setText(table.text);
    mime->setHtml(table.html);
    // Plain text and HTML go on the clipboard together; the clipboard takes ownership of the mime
    // data.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void PartsTab::saveAsCsv() {
    // An incomplete list is refused before any dialog opens, with the reason reported under the
    // command's name.
    if (const QString refusal = incompleteListMessage(model); !refusal.isEmpty()) {
        ask.report(this, ReportTitle, refusal);
        return;
    }
    const QString path = savedPath(ask.savePath(this, CsvQuestion), CsvQuestion);
    // An empty path, as after a cancel, ends the command quietly.
    if (path.isEmpty()) {
        return;
    }
    // A failed write is reported with the path and the failure; success says nothing.
    if (const auto saved = saveCsv(path, model); !saved) {
        ask.report(this, ReportTitle, notSavedMessage(path, saved.failure()));
    }
}

bool PartsTab::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are handled here; everything else goes to the base filter.
    if (watched != tableView || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Copy takes the selected rows whole, and the event goes no further than here.
    if (key.matches(QKeySequence::Copy)) {
        copySelectedRows();
        return true;
    }
    // The Menu key and Shift+F10 open the table's menu at the current row, as a right click does
    // where it is; Qt turns only the former into a menu event, and only when nothing took it.
    if (opensMenu(key)) {
        // The menu opens at the centre of the current cell, or of the viewport when there is no
        // current index.
        const QRect current = tableView->visualRect(tableView->currentIndex());
        const QPoint at =
            current.isValid() ? current.center() : tableView->viewport()->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at,
                                    tableView->viewport()->mapToGlobal(at));
        // Sent as a keyboard context menu event straight to the table view, so it reaches the same
        // place a right click does.
        QCoreApplication::sendEvent(tableView, &menuEvent);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pellix
