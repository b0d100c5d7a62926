/*
 * Turns the model's built electrical filter and channel count into a bill of materials and sends
 * it out three ways. Windows get rows formatted in a locale, the clipboard gets tab-separated text
 * plus an HTML table, and a file gets CSV. Copying refuses while any section is unlisted,
 * returning one message line per such section; saveCsv leaves that check to its caller.
 */
#include "ui/model/parts_list.h"

#include "calc/export/csv.h"
#include "calc/stages/stage_lines.h"
#include "ui/model/design_model.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"
#include "ui/platform/whole_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pellix {
namespace {

crossover::BillOfMaterials billOf(const DesignModel& model) {
    return crossover::billOfMaterials(model.builtFilter(/*acoustic=*/false), model.channels());
}

} // namespace

QStringList PartsTable::headers() {
    QStringList names;
    for (const auto header : crossover::BomHeaders) {
        names << fromView(header);
    }
    return names;
}

PartsTable partsTable(const DesignModel& model, const QLocale& locale) {
    PartsTable table{billOf(model), {}, {}, {}};
    // The separator bytes live in this local because the string_view handed to bomCells points
    // into them.
    const QByteArray separator = locale.decimalPoint().toUtf8();
    const std::string_view point = view(separator);
    for (const auto& row : table.bom.rows) {
        QStringList cells;
        for (const auto& cell : crossover::bomCells(row, point)) {
            cells << QString::fromStdString(cell);
        }
        table.rows.push_back(cells);
    }
    for (const auto section : table.bom.unlisted) {
        table.unlisted << QString::fromStdString(crossover::unlistedSectionLine(section));
    }
    for (const auto way : table.bom.swapped) {
        table.swapped << QString::fromStdString(crossover::swappedDriverLine(way));
    }
    return table;
}

ClipboardTable clipboardTable(const std::vector<QStringList>& rows, bool withHeader) {
    ClipboardTable table;
    QString body;
    // Each row feeds both outputs at once: the text gets cells joined by tabs and ended by a
    // newline, and the HTML gets a tr with one th or td per cell, escaped so a cell holding < or &
    // stays text.
    const auto add = [&](const QStringList& cells, const QString& tag) {
        table.text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        body += QStringLiteral("<tr>");
        for (const auto& cell : cells) {
            body += QStringLiteral("<%1>%2</%1>").arg(tag, cell.toHtmlEscaped());
        }
        body += QStringLiteral("</tr>\n");
    };
    if (withHeader) {
        add(PartsTable::headers(), QStringLiteral("th"));
    }
    for (const auto& row : rows) {
        add(row, QStringLiteral("td"));
    }
    table.html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>"
                                "<body>\n<table>\n") +
                 body + QStringLiteral("</table>\n</body></html>\n");
    return table;
}

bool hasPartsList(const DesignModel& model) {
    const auto design = model.design().filter();
    for (const auto& section : crossover::SectionTable) {
        // The first section with a design or a typed component ends the scan.
        if (design.design(section.id) || design.typedComponent(section.id)) {
            return true;
        }
    }
    return false;
}

QString incompleteListMessage(const DesignModel& model) {
    const auto design = model.design().filter();
    QStringList lines;
    // With no unlisted section the joined result is empty, which copyPartsList reads as complete.
    for (const auto section : billOf(model).unlisted) {
        lines << QString::fromStdString(
            crossover::missingResultsLine(design, section, model.partsChoice()));
    }
    return lines.join(QLatin1Char('\n'));
}

QString copyPartsList(const DesignModel& model) {
    if (QString refusal = incompleteListMessage(model); !refusal.isEmpty()) {
        return refusal;
    }
    const auto table = clipboardTable(partsTable(model, figuresLocale()).rows, true);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setText(table.text);
    mime->setHtml(table.html);
    QGuiApplication::clipboard()->setMimeData(mime);
    return {};
}

crossover::Saved saveCsv(const QString& path, const DesignModel& model) {
    const std::string csv = crossover::billOfMaterialsCsv(billOf(model));
    // The view points into csv, which outlives the write.
    return writeWholeFile(path, QByteArrayView(csv.data(), static_cast<qsizetype>(csv.size())));
}

} // namespace pellix
