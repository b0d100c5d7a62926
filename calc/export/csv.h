// Comma-separated values as spreadsheets read them: a field is quoted when it holds a comma, a
// quote, a carriage return or a line feed (its quotes doubled), and every record ends in CR LF.
// The text is UTF-8 as it comes.
#pragma once

#include "calc/export/bill_of_materials.h"

#include <span>
#include <string>
#include <string_view>

namespace crossover {

// Appends one field, quoted when it has to be.
void appendCsvField(std::string& out, std::string_view field);

// Appends one record: the fields separated by commas, then CR LF.
void appendCsvRecord(std::string& out, std::span<const std::string_view> fields);
void appendCsvRecord(std::string& out, std::span<const std::string> fields);

// The bill of materials under its header line, numbers with a point.
[[nodiscard]] std::string billOfMaterialsCsv(const BillOfMaterials& bom);

} // namespace crossover
