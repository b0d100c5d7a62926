/*
 * Tests the CSV writer and the bill of materials it writes. A field is quoted only when it holds a
 * comma, a quote, a carriage return or a line feed, and each inner quote is doubled. Records are
 * joined by commas and each ends with CR LF. The bill's text is read back by readCsv, kept here,
 * and must equal each row's cells as bomCells gives them with a point.
 */
#include "calc/export/csv.h"
#include "filter_design_fixture.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One field and the exact text appendCsvField appends for it to an empty string; name only labels
// the case.
struct FieldCase {
    std::string name;
    std::string field;
    std::string written;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
    std::string out;
    crossover::appendCsvField(out, GetParam().field);
    EXPECT_EQ(out, GetParam().written);
}

// A semicolon stays bare, and UTF-8 bytes pass through unchanged. Two quotes become four inside an
// outer pair, six in all.
INSTANTIATE_TEST_SUITE_P(Cases, CsvFieldTest,
                         ::testing::Values(FieldCase{"Plain", "metal film", "metal film"},
                                           FieldCase{"Empty", "", ""},
                                           FieldCase{"Utf8", "kΩ", "kΩ"},
                                           FieldCase{"Comma", "Ra1, Rc1", "\"Ra1, Rc1\""},
                                           FieldCase{"Quote", "3\" wide", "\"3\"\" wide\""},
                                           FieldCase{"OnlyQuotes", "\"\"", "\"\"\"\"\"\""},
                                           FieldCase{"LineFeed", "a\nb", "\"a\nb\""},
                                           FieldCase{"CarriageReturn", "a\rb", "\"a\rb\""},
                                           FieldCase{"Semicolon", "a;b", "a;b"}),
                         [](const auto& test) { return test.param.name; });

TEST(CsvRecord, SeparatesWithCommasAndEndsWithCrLf) {
    std::string out;
    // The record writer takes views and strings alike. An empty last field still leaves its comma
    // before CR LF, so two empty fields give a lone comma.
    const std::array<std::string_view, 3> first{"a", "b,c", ""};
    const std::array<std::string, 2> second{"", ""};
    crossover::appendCsvRecord(out, first);
    crossover::appendCsvRecord(out, second);
    EXPECT_EQ(out, "a,\"b,c\",\r\n,\r\n");
}

// Splits CSV text into records of fields as a spreadsheet reads it; fails on a bare line feed or
// carriage return outside quotes.
std::vector<std::vector<std::string>> readCsv(std::string_view text) {
    // Starts with one open record, and each CR LF opens the next. A well-formed text therefore
    // ends with one empty extra record, checked and dropped at the end.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, and its second half is skipped.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(std::move(field));
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            EXPECT_TRUE(c != '\r' && c != '\n') << "bare line end at " << i;
            field += c;
        }
    }
    EXPECT_TRUE(records.back().empty() && field.empty()) << "the last record has no CR LF";
    records.pop_back();
    return records;
}

TEST(BillOfMaterialsCsv, HeaderThenOneRecordPerRowWithPointsAndQuotedReferences) {
    const auto design = pellix_test::filterDesign(pellix_test::RealisticTexts);
    const auto bom = crossover::billOfMaterials(
        crossover::buildFilter(design, crossover::PartsChoice::Fine, {}), 2);
    const std::string csv = crossover::billOfMaterialsCsv(bom);

    EXPECT_TRUE(csv.starts_with("Qty,Value,Unit,Part,Tolerance,Series,References,Note\r\n"));
    // The value carries a point and the references are quoted for their comma, while the note
    // stays bare.
    EXPECT_NE(csv.find("\r\n4,3.74,kΩ,resistor,1 %,E96,\"Ra1, Rc1\",metal film\r\n"),
              std::string::npos);
    // The op-amp row leaves value, unit, tolerance, series and references empty.
    EXPECT_NE(csv.find("\r\n18,,,op-amp,,,,one per cell and one for the buffer\r\n"),
              std::string::npos);

    // Read back, it is the rows' cells with a point, whatever separator the windows use.
    const auto records = readCsv(csv);
    // One header record, then one per row.
    ASSERT_EQ(records.size(), bom.rows.size() + 1);
    for (std::size_t i = 0; i < bom.rows.size(); ++i) {
        const auto cells = crossover::bomCells(bom.rows[i], ".");
        EXPECT_EQ(records[i + 1], std::vector<std::string>(cells.begin(), cells.end()));
        // The value field holds no comma, so a comma decimal separator never reaches the file.
        EXPECT_EQ(records[i + 1][1].find(','), std::string::npos) << records[i + 1][1];
    }
}

} // namespace
