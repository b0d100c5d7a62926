/*
 * Builds CSV text: appendRecord joins a span of string or string_view fields with commas and ends
 * it with CR LF, passing each field through appendCsvField. billOfMaterialsCsv writes BomHeaders,
 * then each row's cells with a point as the decimal separator.
 */
#include "calc/export/csv.h"

namespace crossover {
namespace {

constexpr char Quote = '"';
constexpr char FieldSeparator = ',';
constexpr std::string_view RecordEnd = "\r\n";
constexpr std::string_view NeedsQuotes = ",\"\r\n";
// CSV readers take the point whatever the writer's locale.
constexpr std::string_view CsvDecimalSeparator = ".";

// One template serves both overloads, so string and string_view records are written the same way.
template <typename Field> void appendRecord(std::string& out, std::span<const Field> fields) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first) {
            out += FieldSeparator;
        }
        first = false;
        appendCsvField(out, field);
    }
    out += RecordEnd;
}

} // namespace

void appendCsvField(std::string& out, std::string_view field) {
    // Only a comma, quote, CR or LF forces quoting; a field a"b is written "a""b", and an empty
    // field stays empty.
    if (field.find_first_of(NeedsQuotes) == std::string_view::npos) {
        out += field;
        return;
    }
    out += Quote;
    for (const char c : field) {
        if (c == Quote) {
            out += Quote;
        }
        out += c;
    }
    out += Quote;
}

void appendCsvRecord(std::string& out, std::span<const std::string_view> fields) {
    appendRecord(out, fields);
}

void appendCsvRecord(std::string& out, std::span<const std::string> fields) {
    appendRecord(out, fields);
}

std::string billOfMaterialsCsv(const BillOfMaterials& bom) {
    std::string csv;
    appendCsvRecord(csv, BomHeaders);
    for (const auto& row : bom.rows) {
        appendCsvRecord(csv, bomCells(row, CsvDecimalSeparator));
    }
    return csv;
}

} // namespace crossover
