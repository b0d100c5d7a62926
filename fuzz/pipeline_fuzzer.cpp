// Feeds the whole Build pipeline: eight box texts, a choice of parts, channels and each way's
// level, delay, offset and polarity, through the live design to the parts, the response curves,
// the tolerance band, the bill of materials and its CSV, the SPICE netlist and the design checks.
// It checks that every number that leaves the program is finite (no "inf" or "nan" in any text),
// that the CSV is RFC 4180 with the header's field count on every record and no cell a
// spreadsheet would take for a formula, and that every resistor and capacitor in the netlist is
// positive and finite. Beside that, a differential check: with every driver flat at 0 dB and no
// phase, the acoustic response is the electrical one.
//
// The input: a header of HeaderBytes bytes (see Header), then the box texts in the section
// table's order, each section's component then its frequency, separated by zero bytes.
#include "calc/drivers/driver_curve.h"
#include "calc/export/bill_of_materials.h"
#include "calc/export/csv.h"
#include "calc/export/netlist.h"
#include "calc/filter/live_design.h"
#include "calc/response/curves.h"
#include "calc/response/design_checks.h"
#include "calc/response/network.h"
#include "calc/response/tolerance_band.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace crossover;

constexpr std::string_view Point = ".";

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "pipeline_fuzzer: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// ---- The input ---------------------------------------------------------------------------------

// Byte 0: flags; byte 1: a bit per section, set to edit its frequency before its component;
// byte 2: channels; then, way after way, a byte for each number of the trim table (level, delay
// and offset), a fraction of its range. Each switch of the trim table (Invert) takes a bit per way
// from bit FirstSwitchBit of byte 0 on, switch after switch, continued in bytes after the ways'
// bytes once byte 0 is full. A row added to the trim table reaches the header without an edit here.
enum Flag : std::uint8_t {
    CoarseParts = 1U << 0U,
    WithBand = 1U << 1U,
};
constexpr std::size_t FirstSwitchBit = 2;
constexpr std::size_t BitsPerByte = 8;
constexpr std::size_t NumberTrims = static_cast<std::size_t>(std::count_if(
    TrimTable.begin(), TrimTable.end(), [](const TrimRow& t) { return !t.isSwitch(); }));
constexpr std::size_t SwitchTrims = TrimCount - NumberTrims;
constexpr std::size_t TrimBytesPerWay = NumberTrims;
constexpr std::size_t TrimBytesAt = 3;
constexpr std::size_t FlagBits = FirstSwitchBit + SwitchTrims * OutputWayCount;
constexpr std::size_t MoreFlagBytes = (FlagBits + BitsPerByte - 1) / BitsPerByte - 1;
constexpr std::size_t HeaderBytes = TrimBytesAt + TrimBytesPerWay * OutputWayCount + MoreFlagBytes;
constexpr double ByteSteps = 255.0;

double within(std::uint8_t byte, double lowest, double highest) {
    return lowest + (highest - lowest) * static_cast<double>(byte) / ByteSteps;
}

struct Input {
    PartsChoice parts = PartsChoice::Fine;
    bool band = false;
    int channels = StartChannels;
    PerOutputWay<WayAlignment> alignment{};
    LiveDesign design;
};

std::optional<Input> inputOf(std::string_view bytes) {
    if (bytes.size() < HeaderBytes) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    Input input;
    input.parts = (byte(0) & CoarseParts) != 0 ? PartsChoice::Coarse : PartsChoice::Fine;
    input.band = (byte(0) & WithBand) != 0;
    input.channels = FewestChannels + byte(2) % (MostChannels - FewestChannels + 1);
    // Bit `bit` of the flags: byte 0's, then the bytes after the ways' bytes.
    const auto flag = [&](std::size_t bit) {
        const std::size_t at = bit < BitsPerByte ? 0
                                                 : TrimBytesAt + TrimBytesPerWay * OutputWayCount +
                                                       bit / BitsPerByte - 1;
        return ((static_cast<unsigned>(byte(at)) >> (bit % BitsPerByte)) & 1U) != 0;
    };
    for (std::size_t w = 0; w < OutputWayCount; ++w) {
        std::size_t at = TrimBytesAt + TrimBytesPerWay * w;
        std::size_t switchBit = FirstSwitchBit + w;
        for (const TrimRow& trim : TrimTable) {
            if (trim.isSwitch()) {
                trim.setIn(input.alignment[w], flag(switchBit) ? 1.0 : 0.0);
                switchBit += OutputWayCount;
            } else {
                trim.setIn(input.alignment[w], within(byte(at++), trim.lowest, trim.highest));
            }
        }
    }
    std::string_view texts = bytes.substr(HeaderBytes);
    const auto next = [&texts] {
        const auto end = std::min(texts.find('\0'), texts.size());
        const std::string_view text = texts.substr(0, end);
        texts.remove_prefix(std::min(end + 1, texts.size()));
        return text;
    };
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const SectionId id = SectionTable[i].id;
        const std::string_view component = next();
        const std::string_view frequency = next();
        if ((byte(1) & (1U << i)) != 0) {
            input.design.frequencyEdited(id, frequency, Point);
            input.design.componentEdited(id, component, Point);
        } else {
            input.design.componentEdited(id, component, Point);
            input.design.frequencyEdited(id, frequency, Point);
        }
    }
    return input;
}

// ---- Numbers and texts -------------------------------------------------------------------------

void checkFinite(std::span<const double> values, const char* what) {
    if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) {
        fail(what);
    }
}

// Whether a text holds "inf" or "nan" as a word of its own, in any case.
bool hasNonFiniteWord(std::string_view text) {
    std::string word;
    const auto isWordEnd = [&word] {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower == "inf" || lower == "infinity" || lower == "nan" || lower == "-inf" ||
               lower == "-nan" || lower == "+inf";
    };
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+') {
            word.push_back(c);
            continue;
        }
        if (isWordEnd()) {
            return true;
        }
        word.clear();
    }
    return isWordEnd();
}

void checkText(std::string_view text, const char* what) {
    if (hasNonFiniteWord(text)) {
        fail(what, text);
    }
}

// A whole field that reads as a finite number.
bool isNumber(std::string_view cell) {
    if (cell.empty()) {
        return false;
    }
    const std::string text(cell);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// ---- CSV ---------------------------------------------------------------------------------------

// RFC 4180: records end in CR LF, fields are separated by commas, a field with a comma, a quote
// or a line break is quoted with its quotes doubled, and nothing else is quoted text.
std::vector<std::vector<std::string>> parseCsv(std::string_view csv) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < csv.size()) {
        if (csv[i] == '"') {
            if (!field.empty()) {
                fail("a quote inside an unquoted field");
            }
            ++i;
            for (;; ++i) {
                if (i >= csv.size()) {
                    fail("a quoted field does not end");
                }
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        field.push_back('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(csv[i]);
            }
            if (i < csv.size() && csv[i] != ',' && csv[i] != '\r') {
                fail("text after a quoted field");
            }
            continue;
        }
        if (csv[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (csv[i] == '\r') {
            if (i + 1 >= csv.size() || csv[i + 1] != '\n') {
                fail("a record does not end in CR LF");
            }
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            i += 2;
        } else if (csv[i] == '\n') {
            fail("a bare line feed outside a quoted field");
        } else {
            field.push_back(csv[i++]);
        }
    }
    if (!record.empty() || !field.empty()) {
        fail("the last record does not end in CR LF");
    }
    return records;
}

void checkCsv(std::string_view csv) {
    const auto records = parseCsv(csv);
    if (records.empty()) {
        fail("a CSV without a header");
    }
    const std::size_t fields = records.front().size();
    for (const auto& record : records) {
        if (record.size() != fields) {
            fail("a CSV record without the header's field count");
        }
        for (const auto& cell : record) {
            const bool formulaLike = !cell.empty() && (cell.front() == '=' || cell.front() == '+' ||
                                                       cell.front() == '-' || cell.front() == '@');
            if (formulaLike && !isNumber(cell)) {
                fail("a CSV cell a spreadsheet takes for a formula", cell);
            }
            checkText(cell, "a CSV cell is not finite");
        }
    }
}

// ---- Netlist -----------------------------------------------------------------------------------

// A SPICE value: a number and a scale suffix.
std::optional<double> spiceValue(std::string_view text) {
    const std::string owned(text);
    char* end = nullptr;
    const double number = std::strtod(owned.c_str(), &end);
    if (end == owned.c_str()) {
        return std::nullopt;
    }
    std::string suffix(end);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Scale {
        std::string_view suffix;
        double factor;
    };
    // "meg" before "m": SPICE reads the longer suffix first.
    constexpr std::array Scales{
        Scale{"", 1.0},   Scale{"t", 1e12}, Scale{"g", 1e9},  Scale{"meg", 1e6}, Scale{"k", 1e3},
        Scale{"m", 1e-3}, Scale{"u", 1e-6}, Scale{"n", 1e-9}, Scale{"p", 1e-12}, Scale{"f", 1e-15}};
    for (const auto& scale : Scales) {
        if (suffix == scale.suffix) {
            return number * scale.factor;
        }
    }
    return std::nullopt;
}

void checkNetlist(const std::string& netlist) {
    checkText(netlist, "the netlist holds a number that is not finite");
    std::istringstream lines(netlist);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || (line.front() != 'R' && line.front() != 'C')) {
            continue;
        }
        // Rname node node value
        std::istringstream fields(line);
        std::string name;
        std::string from;
        std::string to;
        std::string value;
        fields >> name >> from >> to >> value;
        const auto read = spiceValue(value);
        if (!read || !std::isfinite(*read) || *read <= 0.0) {
            fail("a netlist part is not positive and finite", line);
        }
    }
}

// ---- The pipeline ------------------------------------------------------------------------------

void checkCurves(const ResponseCurves& curves, const char* what) {
    for (const auto& curve : curves.ways) {
        if (curve) {
            checkFinite(curve->levelDb, what);
            checkFinite(curve->phaseDegrees, what);
        }
    }
    checkFinite(curves.sumGroupDelay, what);
}

// A driver flat at 0 dB with no phase over the whole grid and beyond.
std::shared_ptr<const DriverCurve> flatDriver() {
    constexpr double Lowest = GridLowestFrequency / 2.0;
    constexpr double Highest = GridHighestFrequency * 2.0;
    constexpr std::size_t Points = 16;
    DriverResponse response;
    response.name = "flat";
    for (std::size_t i = 0; i < Points; ++i) {
        response.frequencies.push_back(
            Lowest * std::pow(Highest / Lowest, static_cast<double>(i) / (Points - 1)));
        response.levelDb.push_back(0.0);
        response.phaseDegrees.push_back(0.0);
    }
    return std::make_shared<const DriverCurve>(response, false);
}

// With flat drivers and no offsets, what the listener hears is what leaves the ways.
void checkFlatDrivers(FilterParts parts) {
    static const auto flat = flatDriver();
    WayOutputs outputs = parts.outputs();
    for (auto& alignment : outputs.alignment) {
        alignment.offsetMillimetres = 0.0;
    }
    parts.setOutputs(outputs);
    FilterParts acoustic = parts;
    outputs.acoustic = true;
    outputs.drivers.fill(flat);
    acoustic.setOutputs(outputs);
    constexpr double Agreement = 1e-9;
    for (const double frequency : responseGrid()) {
        const auto electrical = filterResponse(parts, frequency);
        const auto heard = filterResponse(acoustic, frequency);
        for (const Way way : AllWays) {
            const auto& e = electrical.way(way);
            const auto& h = heard.way(way);
            if (e.has_value() != h.has_value()) {
                fail("flat drivers change which ways have a response");
            }
            if (e && std::abs(*e - *h) > Agreement * std::max(1.0, std::abs(*e))) {
                fail("flat drivers change the response");
            }
        }
    }
}

void runPipeline(const Input& input) {
    const FilterDesign design = input.design.filter();
    const BuiltFilter built = buildFilter(design, input.parts, {input.alignment});
    const FilterParts& parts = built.chosen;

    checkCurves(responseCurves(parts), "the electrical response is not finite");
    checkFlatDrivers(parts);
    if (input.band) {
        if (const auto band = toleranceBand(parts)) {
            checkFinite(band->lowDb, "the tolerance band is not finite");
            checkFinite(band->highDb, "the tolerance band is not finite");
            checkFinite(band->buildLowestPower, "a build's lowest level is not finite");
            checkFinite(band->buildHighestPower, "a build's highest level is not finite");
        }
    }

    const BillOfMaterials bom = billOfMaterials(built, input.channels);
    for (const auto& row : bom.rows) {
        if (row.quantity <= 0 || !std::isfinite(row.value) || row.value < 0.0 ||
            !std::isfinite(row.tolerancePercent)) {
            fail("a bill of materials row is not a positive count of finite parts");
        }
        for (const auto& cell : bomCells(row, Point)) {
            checkText(cell, "a bill of materials cell is not finite");
        }
    }
    checkCsv(billOfMaterialsCsv(bom));
    checkNetlist(spiceNetlist(built));
    for (const auto& line : designChecks(design, input.parts, Point)) {
        checkText(line, "a design check is not finite");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = inputOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (input) {
        runPipeline(*input);
    }
    return 0;
}
