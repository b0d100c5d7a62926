#include "calc/export/design_file.h"

#include "calc/export/design_json.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace crossover {
namespace {

using namespace designjson;

constexpr auto EditWords = std::to_array<std::pair<LiveDesign::Edit, std::string_view>>({
    {LiveDesign::Edit::None, "none"},
    {LiveDesign::Edit::Component, "component"},
    {LiveDesign::Edit::Frequency, "frequency"},
});
constexpr auto PartsWords = std::to_array<std::pair<PartsChoice, std::string_view>>({
    {PartsChoice::Fine, "fine"},
    {PartsChoice::Coarse, "coarse"},
});

template <class Value, std::size_t N>
std::string_view wordOf(const std::array<std::pair<Value, std::string_view>, N>& words,
                        Value value) {
    for (const auto& [known, word] : words) {
        if (known == value) {
            return word;
        }
    }
    return words.front().second;
}

// Each section's keys in the file: its component box's in "boxes", and its frequency box's in
// "boxes" and "edited". They are the file's own words, in the section table's order, apart from
// the names the windows and the schematic give the sections and their parts, so that renaming
// those leaves every file as it was.
struct SectionKeys {
    SectionId id;
    std::string_view component;
    std::string_view frequency;
};
constexpr auto SectionKeyTable = std::to_array<SectionKeys>({
    {SectionId::HighPass, "C1", "HighPass"},
    {SectionId::MidLowPass, "R1", "MidLowPass"},
    {SectionId::MidHighPass, "C2", "MidHighPass"},
    {SectionId::LowPass, "R2", "LowPass"},
});
static_assert([] {
    if (SectionKeyTable.size() != SectionCount) {
        return false;
    }
    for (std::size_t i = 0; i < SectionCount; ++i) {
        if (SectionKeyTable[i].id != SectionTable[i].id) {
            return false;
        }
    }
    return true;
}());

// ---- Writing ----

std::string jsonString(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

void writeDriver(std::string& out, const WayDriver& driver) {
    if (!driver.response) {
        out += "null";
        return;
    }
    const DriverResponse& response = *driver.response;
    out += "{\"name\": " + jsonString(response.name) + ", \"points\": [";
    for (std::size_t i = 0; i < response.frequencies.size(); ++i) {
        out += i == 0 ? "\n    [" : ",\n    [";
        out += jsonNumber(response.frequencies[i]) + ", " + jsonNumber(response.levelDb[i]);
        if (response.hasPhase()) {
            out += ", " + jsonNumber(response.phaseDegrees[i]);
        }
        out += "]";
    }
    out += "]}";
}

// ---- Reading ----

std::optional<DriverResponse> driverIn(const Json& way, const std::string& where) {
    const Json* driver = member(way, "driver");
    if (driver == nullptr) {
        return std::nullopt;
    }
    const std::string path = where + ".driver";
    if (!driver->is_object()) {
        throw Refusal{path + " must be an object with a name and points"};
    }
    DriverResponse response;
    response.name = textIn(*driver, "name", path);
    const Json* points = member(*driver, "points");
    if (points == nullptr || !points->is_array()) {
        throw Refusal{path + ".points must be a list of points"};
    }
    if (points->size() > MostDriverPoints) {
        throw Refusal{path + ".points has more than " + std::to_string(MostDriverPoints) +
                      " points"};
    }
    const std::string pointsPath = path + ".points";
    std::optional<bool> withPhase;
    for (const Json& point : *points) {
        const bool shaped =
            point.is_array() && (point.size() == 2 || point.size() == 3) &&
            std::all_of(point.begin(), point.end(), [](const Json& n) { return n.is_number(); });
        if (!shaped) {
            throw Refusal{pointsPath + " must hold [Hz, dB] or [Hz, dB, degrees] points"};
        }
        const bool hasPhase = point.size() == 3;
        if (withPhase && *withPhase != hasPhase) {
            throw Refusal{pointsPath + " must give the phase at every point or at none"};
        }
        withPhase = hasPhase;
        const double frequency = point[0].get<double>();
        const double level = point[1].get<double>();
        const double phase = hasPhase ? point[2].get<double>() : 0.0;
        if (!std::isfinite(frequency) || !std::isfinite(level) || !std::isfinite(phase) ||
            frequency <= 0.0) {
            throw Refusal{pointsPath + " must hold finite numbers and frequencies above zero"};
        }
        if (!measurable(frequency, level, phase)) {
            throw Refusal{pointsPath + " must hold points a measurement can have"};
        }
        if (!response.frequencies.empty() && frequency <= response.frequencies.back()) {
            throw Refusal{pointsPath + " must be in ascending frequency"};
        }
        response.frequencies.push_back(frequency);
        response.levelDb.push_back(level);
        if (hasPhase) {
            response.phaseDegrees.push_back(phase);
        }
    }
    if (const auto shortfall = responseShortfall(response.frequencies)) {
        throw Refusal{pointsPath + ": " + *shortfall};
    }
    return response;
}

DesignDocument documentIn(const Json& root) {
    DesignDocument document;
    const Json empty = Json::object();
    const Json* boxes = member(root, "boxes");
    const Json* edited = member(root, "edited");
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const SectionKeys& keys = SectionKeyTable[i];
        SectionBoxes& read = document.sections[i];
        read.component = textIn(boxes ? *boxes : empty, keys.component, "boxes");
        read.frequency = textIn(boxes ? *boxes : empty, keys.frequency, "boxes");
        // Without a word, the boxes are replayed component first, as they are usually typed.
        const auto typed =
            read.frequency.empty()
                ? (read.component.empty() ? LiveDesign::Edit::None : LiveDesign::Edit::Component)
                : LiveDesign::Edit::Frequency;
        read.lastEdit =
            wordIn(edited ? *edited : empty, keys.frequency, "edited", EditWords, typed);
    }
    document.parts = wordIn(root, "parts", "", PartsWords, PartsChoice::Fine);
    const double channels =
        numberIn(root, "channels", "", FewestChannels, MostChannels, StartChannels);
    if (channels != std::floor(channels)) {
        throw Refusal{"channels must be a whole number from " + std::to_string(FewestChannels) +
                      " to " + std::to_string(MostChannels)};
    }
    document.channels = static_cast<int>(channels);
    const Json* ways = member(root, "ways");
    for (const WayRow& row : WayTable) {
        const Json* way = ways ? member(*ways, row.name) : nullptr;
        if (way == nullptr) {
            continue;
        }
        const std::string where = "ways." + std::string(row.name);
        if (!way->is_object()) {
            throw Refusal{where + " must be an object"};
        }
        WayAlignment& alignment = document.alignment[indexOf(row.way)];
        for (const TrimRow& trim : TrimTable) {
            trim.setIn(alignment, trimIn(*way, trim, where));
        }
        WayDriver& driver = document.drivers[indexOf(row.way)];
        driver.response = driverIn(*way, where);
        const bool chosen = flag(*way, "minimum_phase", where, false);
        driver.minimumPhase =
            driver.response ? takesMinimumPhase(*driver.response, chosen) : chosen;
    }
    return document;
}

} // namespace

std::array<SectionBoxes, SectionCount> boxesOf(const LiveDesign& design) {
    std::array<SectionBoxes, SectionCount> boxes;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const auto& section = design.section(SectionTable[i].id);
        boxes[i] = {section.componentText, section.frequencyText, section.lastEdit};
    }
    return boxes;
}

std::vector<BoxEdit> replayEdits(const std::array<SectionBoxes, SectionCount>& boxes) {
    std::vector<BoxEdit> edits;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const SectionId id = SectionTable[i].id;
        const SectionBoxes& section = boxes[i];
        const BoxEdit component{id, true, section.component};
        const BoxEdit frequency{id, false, section.frequency};
        switch (section.lastEdit) {
        case LiveDesign::Edit::Component:
            edits.push_back(frequency);
            edits.push_back(component);
            break;
        case LiveDesign::Edit::Frequency:
            edits.push_back(component);
            edits.push_back(frequency);
            break;
        case LiveDesign::Edit::None:
            break;
        }
    }
    return edits;
}

std::string designText(const DesignDocument& document) {
    std::string out = "{\"format\": " + jsonString(DesignFormat) +
                      ", \"version\": " + std::to_string(DesignFormatVersion) + ",\n \"boxes\": {";
    std::string frequencies;
    std::string edited;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const SectionKeys& keys = SectionKeyTable[i];
        const SectionBoxes& boxes = document.sections[i];
        const std::string separator = i == 0 ? "" : ", ";
        out += separator + jsonString(keys.component) + ": " + jsonString(boxes.component);
        frequencies += ", " + jsonString(keys.frequency) + ": " + jsonString(boxes.frequency);
        edited += separator + jsonString(keys.frequency) + ": " +
                  jsonString(wordOf(EditWords, boxes.lastEdit));
    }
    out += frequencies + "},\n \"edited\": {" + edited + "},\n";
    out += " \"parts\": " + jsonString(wordOf(PartsWords, document.parts)) +
           ", \"channels\": " + std::to_string(document.channels) + ",\n \"ways\": {";
    for (const WayRow& row : WayTable) {
        const WayAlignment& alignment = document.alignment[indexOf(row.way)];
        const WayDriver& driver = document.drivers[indexOf(row.way)];
        out += (row.way == WayTable.front().way ? "\n  " : ",\n  ") + jsonString(row.name) + ": {";
        for (const TrimRow& trim : TrimTable) {
            out += jsonString(trim.fileKey) + ": " +
                   (trim.isSwitch() ? jsonBool(alignment.*trim.flag)
                                    : jsonNumber(alignment.*trim.number)) +
                   ", ";
        }
        out += "\"minimum_phase\": " + jsonBool(driver.minimumPhase) + ",\n   \"driver\": ";
        writeDriver(out, driver);
        out += "}";
    }
    out += "}}\n";
    return out;
}

Result<DesignDocument> readDesign(std::string_view fileName, std::string_view bytes) {
    const std::string name(fileName);
    const auto refused = [&name](const std::string& why) {
        return Failure{name + " " + why + "."};
    };
    if (bytes.size() > LargestDesignBytes) {
        return refused("is larger than " + megabytesText(LargestDesignBytes) +
                       ": it is not a Pellix design");
    }
    if (nesting(bytes) > DeepestNesting) {
        return refused("is not a Pellix design: it is nested too deeply");
    }
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& error) {
        const std::size_t line = lineOf(bytes, error.byte == 0 ? 0 : error.byte - 1);
        return Failure{name + " is not a Pellix design: it is not JSON (line " +
                           std::to_string(line) + ").",
                       line};
    } catch (const Json::out_of_range&) {
        return refused("cannot be opened: it holds a number too large to read");
    }
    const Json* format = member(root, "format");
    if (format == nullptr || !format->is_string() ||
        format->get_ref<const std::string&>() != DesignFormat) {
        return refused("is not a Pellix design");
    }
    if (const Json* version = member(root, "version")) {
        if (!version->is_number_integer() || version->get<long long>() < 1) {
            return refused("is not a Pellix design: its format version is not a whole number "
                           "from 1");
        }
        if (version->get<long long>() > DesignFormatVersion) {
            return Failure{name + " was saved by a newer Pellix (format version " +
                           std::to_string(version->get<long long>()) +
                           "); this one reads version " + std::to_string(DesignFormatVersion) +
                           "."};
        }
    }
    try {
        return documentIn(root);
    } catch (const Refusal& refusal) {
        return refused("cannot be opened: " + refusal.reason);
    }
}

} // namespace crossover
