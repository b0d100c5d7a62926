// The bill of materials as it leaves the program: on the clipboard as tab-separated text and as
// an HTML table that declares UTF-8, from any window; or as a CSV file.
#pragma once

#include "calc/export/bill_of_materials.h"
#include "calc/result.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace pellix {

class DesignModel;

// A bill of materials as the windows show it: the cells of every row in the user's locale.
struct PartsTable {
    crossover::BillOfMaterials bom;
    std::vector<QStringList> rows; // the cells under headers()
    QStringList unlisted;          // "HighPass has no results; its parts are not listed."
    QStringList swapped;           // "Connect the High driver with its terminals swapped."

    [[nodiscard]] static QStringList headers();
};

[[nodiscard]] PartsTable partsTable(const DesignModel& model, const QLocale& locale);

struct ClipboardTable {
    QString text; // tab-separated, a line per row
    QString html; // a table in a document that declares UTF-8
};

// Rows under the header line, or without it.
[[nodiscard]] ClipboardTable clipboardTable(const std::vector<QStringList>& rows, bool withHeader);

// Whether there is anything to list: a section with results or a typed component.
[[nodiscard]] bool hasPartsList(const DesignModel& model);

// What keeps the parts list from leaving the program as an order, a line per section without
// results ("HighPass has no results: type its frequency again to list its parts."); empty when
// every section has results.
[[nodiscard]] QString incompleteListMessage(const DesignModel& model);

// "Copy parts list": the whole table with its header, for the choice and channels the user set.
// An incomplete list is not copied: the message that says why, or empty once copied.
[[nodiscard]] QString copyPartsList(const DesignModel& model);

// Writes the bill of materials to a CSV file atomically: all of it or, on failure, nothing and
// the reason. The caller refuses an incomplete list first (incompleteListMessage).
[[nodiscard]] crossover::Saved saveCsv(const QString& path, const DesignModel& model);

} // namespace pellix
