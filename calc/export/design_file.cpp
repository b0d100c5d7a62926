/*
 * Saves a design as JSON text and reads one back. designText writes the section boxes, which box
 * of each section was edited last, the parts choice, the channel count and, per way, its trims,
 * minimum-phase switch and driver points. readDesign refuses oversized or too deeply nested bytes
 * before parsing. It parses through ShapeKeeper, which keeps only what a design holds and stops on
 * overlong point lists, then checks the format and version before documentIn reads the values;
 * every Refusal thrown on the way becomes a Failure naming the file. boxesOf and replayEdits move
 * the boxes between a LiveDesign and the document.
 */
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

// These tables give each enum value its word in the file; designText writes through them and
// documentIn reads through them.
constexpr auto EditWords = std::to_array<std::pair<LiveDesign::Edit, std::string_view>>({
    {LiveDesign::Edit::None, "none"},
    {LiveDesign::Edit::Component, "component"},
    {LiveDesign::Edit::Frequency, "frequency"},
});
constexpr auto PartsWords = std::to_array<std::pair<PartsChoice, std::string_view>>({
    {PartsChoice::Fine, "fine"},
    {PartsChoice::Coarse, "coarse"},
});

// A value missing from the table is written as the first entry's word, so EditWords falls back to
// "none" and PartsWords to "fine".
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
// This is checked at compile time: index i of SectionKeyTable and of SectionTable must name the
// same section, since documentIn, designText and boxesOf all index by position.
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

// The keys of the objects and lists a design nests: everything else in it is a single value.
constexpr std::string_view BoxesKey = "boxes";
constexpr std::string_view EditedKey = "edited";
constexpr std::string_view WaysKey = "ways";
constexpr std::string_view DriverKey = "driver";
constexpr std::string_view PointsKey = "points";
// The most numbers a driver's point holds, and one more, enough for such a point to be refused.
constexpr std::size_t PointNumbers = 3;

// ---- Writing ----

std::string jsonString(std::string_view text) {
    // The dump is compact and leaves non-ASCII unescaped; the replace handler substitutes U+FFFD
    // for invalid UTF-8 instead of throwing, so a badly encoded name still saves.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

// No response writes null. Each point goes on its own line with two numbers, or three when the
// response has a phase. levelDb and phaseDegrees are indexed by frequency position, so they must
// be as long as frequencies.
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

std::string tooManyPoints(const std::string& pointsPath) {
    // This text is shared by the parse-time guard and driverIn, so both refusals read the same.
    return pointsPath + " has more than " + std::to_string(MostDriverPoints) + " points";
}

// The member `key` of the file's top object, which must be an object when it is there.
const Json* objectIn(const Json& root, std::string_view key) {
    // An absent member gives nullptr, which callers read as empty; a member of another type
    // throws.
    const Json* object = member(root, key);
    if (object != nullptr && !object->is_object()) {
        throw Refusal{std::string(key) + " must be an object"};
    }
    return object;
}

// What a value is by where it stands in a design. Parsing keeps only what a design holds: the
// nested objects and lists it has, each single value, and a point's numbers (one past the most,
// enough to refuse such a point). Any other list or object is kept empty (where a design has a
// single value, to be refused as the wrong type), and a points list longer than
// MostDriverPoints is refused as it is read: memory stays a small multiple of the file.
enum class Shape { Discarded, Value, Top, Texts, Ways, Way, Driver, Points, Point };

// The result depends on the parent's shape, the key just read in an object and the item's index in
// a list. Only boxes, edited and ways at the top, way names from WayTable, driver and points nest
// further. Any other key is a Value, so a list or object there is kept with its contents
// Discarded. In a point, indices 0 to 3 are kept: a five-number point is read as four numbers,
// which driverIn refuses.
Shape childShape(Shape parent, std::string_view key, std::size_t index) {
    switch (parent) {
    case Shape::Top:
        return key == BoxesKey || key == EditedKey ? Shape::Texts
               : key == WaysKey                    ? Shape::Ways
                                                   : Shape::Value;
    case Shape::Texts:
        return Shape::Value;
    case Shape::Ways:
        return std::any_of(WayTable.begin(), WayTable.end(),
                           [key](const WayRow& row) { return row.name == key; })
                   ? Shape::Way
                   : Shape::Value;
    case Shape::Way:
        return key == DriverKey ? Shape::Driver : Shape::Value;
    case Shape::Driver:
        return key == PointsKey ? Shape::Points : Shape::Value;
    case Shape::Points:
        return Shape::Point;
    case Shape::Point:
        return index <= PointNumbers ? Shape::Value : Shape::Discarded;
    case Shape::Value:
    case Shape::Discarded:
        return Shape::Discarded;
    }
    return Shape::Discarded;
}

// The parser's callback that keeps a design's shape. Depth d is the number of lists and objects
// open around an event; the one opened at depth d stands at level d.
class ShapeKeeper {
  public:
    // A false return drops the item. Ends return true, so a container kept at its start is not
    // dropped at its end.
    bool operator()(int depth, Json::parse_event_t event, const Json& parsed) {
        const auto level = static_cast<std::size_t>(depth);
        switch (event) {
        case Json::parse_event_t::key:
            // A key of the object at level - 1.
            levels[level - 1].key = parsed.get<std::string>();
            // A key whose value would be Discarded is dropped together with that value.
            return childOf(level) != Shape::Discarded;
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start: {
            // The outermost container is always Top, whatever its kind.
            const Shape shape = level == 0 ? Shape::Top : childOf(level);
            count(level, shape);
            // Resizing drops the levels of a sibling closed earlier at this depth, and the new
            // entry starts with no key and no items counted, so nothing stale reaches childOf.
            levels.resize(level + 1);
            levels[level] = {shape, {}, 0};
            return shape != Shape::Discarded;
        }
        case Json::parse_event_t::value: {
            const Shape shape = level == 0 ? Shape::Value : childOf(level);
            count(level, shape);
            return shape != Shape::Discarded;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            return true;
        }
        return true;
    }

  private:
    struct Level {
        Shape shape = Shape::Discarded;
        std::string key;         // in an object: the last key read
        std::size_t counted = 0; // in a list: the items read
    };

    // The shape of the item at `level` inside the list or object at level - 1.
    [[nodiscard]] Shape childOf(std::size_t level) const {
        const Level& parent = levels[level - 1];
        return childShape(parent.shape, parent.key, parent.counted);
    }

    // An item read into a list: a driver's point past the most is refused.
    void count(std::size_t level, Shape shape) {
        // The outermost item has no parent to count in, and dropped items are not counted, so a
        // point's index stays at 4 once four numbers are kept.
        if (level == 0 || shape == Shape::Discarded) {
            return;
        }
        Level& parent = levels[level - 1];
        // This throws on the first item past MostDriverPoints while parsing, before the list is
        // built, and only in a points list; other lists just count, and childShape uses that count
        // as the index.
        if (++parent.counted > MostDriverPoints && parent.shape == Shape::Points) {
            throw Refusal{tooManyPoints(pathTo(level))};
        }
    }

    // Where the list at level - 1 stands: "ways.High.driver.points".
    [[nodiscard]] std::string pathTo(std::size_t level) const {
        // The keys of levels 0 through level - 2 are joined with pathOf: for a point at level 5,
        // these are the keys read at the top, in ways, in the way and in the driver.
        std::string path;
        for (std::size_t i = 0; i + 1 < level; ++i) {
            path = pathOf(path, levels[i].key);
        }
        return path;
    }

    std::vector<Level> levels;
};

// An absent driver gives nullopt; otherwise each point is checked in turn, and the first fault
// throws.
std::optional<DriverResponse> driverIn(const Json& way, const std::string& where) {
    const Json* driver = member(way, DriverKey);
    if (driver == nullptr) {
        return std::nullopt;
    }
    const std::string path = pathOf(where, DriverKey);
    if (!driver->is_object()) {
        throw Refusal{path + " must be an object with a name and points"};
    }
    DriverResponse response;
    response.name = textIn(*driver, "name", path);
    const Json* points = member(*driver, PointsKey);
    if (points == nullptr || !points->is_array()) {
        throw Refusal{path + ".points must be a list of points"};
    }
    const std::string pointsPath = pathOf(path, PointsKey);
    // This is the same limit ShapeKeeper applies, checked again on the parsed list.
    if (points->size() > MostDriverPoints) {
        throw Refusal{tooManyPoints(pointsPath)};
    }
    // This stays empty until the first point sets whether points have a phase; every later point
    // must agree, so [[100, 80, 10], [200, 81]] is refused.
    std::optional<bool> withPhase;
    for (const Json& point : *points) {
        const bool shaped =
            point.is_array() && (point.size() == 2 || point.size() == PointNumbers) &&
            std::all_of(point.begin(), point.end(), [](const Json& n) { return n.is_number(); });
        if (!shaped) {
            throw Refusal{pointsPath + " must hold [Hz, dB] or [Hz, dB, degrees] points"};
        }
        const bool hasPhase = point.size() == PointNumbers;
        if (withPhase && *withPhase != hasPhase) {
            throw Refusal{pointsPath + " must give the phase at every point or at none"};
        }
        withPhase = hasPhase;
        const double frequency = point[0].get<double>();
        const double level = point[1].get<double>();
        // A point without a phase is checked with phase 0, and no phase is stored for it.
        const double phase = hasPhase ? point[2].get<double>() : 0.0;
        if (!std::isfinite(frequency) || !std::isfinite(level) || !std::isfinite(phase) ||
            frequency <= 0.0) {
            throw Refusal{pointsPath + " must hold finite numbers and frequencies above zero"};
        }
        if (!measurable(frequency, level, phase)) {
            throw Refusal{pointsPath + " must hold points a measurement can have"};
        }
        // Frequencies must rise strictly: a repeated frequency is refused, as well as a falling
        // one.
        if (!response.frequencies.empty() && frequency <= response.frequencies.back()) {
            throw Refusal{pointsPath + " must be in ascending frequency"};
        }
        response.frequencies.push_back(frequency);
        response.levelDb.push_back(level);
        if (hasPhase) {
            response.phaseDegrees.push_back(phase);
        }
    }
    // This is checked over the whole list once every point has passed; its text follows the path.
    if (const auto shortfall = responseShortfall(response.frequencies)) {
        throw Refusal{pointsPath + ": " + *shortfall};
    }
    return response;
}

DesignDocument documentIn(const Json& root) {
    DesignDocument document;
    // This object is used when boxes or edited is missing, so each section's boxes and edit word
    // are read the same way either way.
    const Json empty = Json::object();
    const Json* boxes = objectIn(root, BoxesKey);
    const Json* edited = objectIn(root, EditedKey);
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const SectionKeys& keys = SectionKeyTable[i];
        SectionBoxes& read = document.sections[i];
        read.component = textIn(boxes ? *boxes : empty, keys.component, std::string(BoxesKey));
        read.frequency = textIn(boxes ? *boxes : empty, keys.frequency, std::string(BoxesKey));
        // Without a word, the boxes are replayed component first, as they are usually typed.
        const auto typed =
            read.frequency.empty()
                ? (read.component.empty() ? LiveDesign::Edit::None : LiveDesign::Edit::Component)
                : LiveDesign::Edit::Frequency;
        // typed is the default when the file gives no edit word. A frequency box with text gives
        // Frequency; otherwise component text gives Component, else None. So "C1": "4.7u" with
        // "HighPass": "" gives Component.
        read.lastEdit = wordIn(edited ? *edited : empty, keys.frequency, std::string(EditedKey),
                               EditWords, typed);
    }
    document.parts = wordIn(root, "parts", "", PartsWords, PartsChoice::Fine);
    const double channels =
        numberIn(root, "channels", "", FewestChannels, MostChannels, StartChannels);
    // This refuses a fraction such as 2.5; the message names the whole range.
    if (channels != std::floor(channels)) {
        throw Refusal{"channels must be a whole number from " + std::to_string(FewestChannels) +
                      " to " + std::to_string(MostChannels)};
    }
    document.channels = static_cast<int>(channels);
    const Json* ways = objectIn(root, WaysKey);
    for (const WayRow& row : WayTable) {
        // A missing ways object, or a way missing from it, leaves that way's alignment and driver
        // as a default DesignDocument has them.
        const Json* way = ways ? member(*ways, row.name) : nullptr;
        if (way == nullptr) {
            continue;
        }
        const std::string where = pathOf(std::string(WaysKey), row.name);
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
        // With a driver, takesMinimumPhase decides from the response and the stored switch;
        // without one, the switch is taken as stored.
        driver.minimumPhase =
            driver.response ? takesMinimumPhase(*driver.response, chosen) : chosen;
    }
    return document;
}

} // namespace

// Index i follows SectionTable, the same order documentIn and designText use.
std::array<SectionBoxes, SectionCount> boxesOf(const LiveDesign& design) {
    std::array<SectionBoxes, SectionCount> boxes;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        const auto& section = design.section(SectionTable[i].id);
        boxes[i] = {section.componentText, section.frequencyText, section.lastEdit};
    }
    return boxes;
}

// The box edited last is replayed second so that its value wins: Component gives the frequency
// edit, then the component edit. A section with None adds no edits. The bool is true in the edit
// that carries the component text.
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
    // Frequency entries are gathered apart and appended after all component entries, inside the
    // same boxes object. Each starts with a comma, since component entries always come before
    // them.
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
        // Ways and trims follow WayTable and TrimTable, the order documentIn reads them in. Each
        // trim ends with ", " because minimum_phase always follows.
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
    // Size and nesting are checked on the raw bytes before the parser runs.
    if (bytes.size() > LargestDesignBytes) {
        return refused("is larger than " + megabytesText(LargestDesignBytes) +
                       ": it is not a Pellix design");
    }
    if (nesting(bytes) > DeepestNesting) {
        return refused("is not a Pellix design: it is nested too deeply");
    }
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end(), ShapeKeeper());
    } catch (const Refusal& refusal) {
        return refused("cannot be opened: " + refusal.reason);
    } catch (const Json::parse_error& error) {
        // error.byte counts the bytes read, so minus one gives the index of the last one read, and
        // 0 stays 0. The line also goes into the Failure.
        const std::size_t line = lineOf(bytes, error.byte == 0 ? 0 : error.byte - 1);
        return Failure{name + " is not a Pellix design: it is not JSON (line " +
                           std::to_string(line) + ").",
                       line};
    } catch (const Json::out_of_range&) {
        // The parser raises this for a number it cannot hold.
        return refused("cannot be opened: it holds a number too large to read");
    }
    const Json* format = member(root, "format");
    // The format must be present, be a string and equal DesignFormat; any other JSON is refused
    // here.
    if (format == nullptr || !format->is_string() ||
        format->get_ref<const std::string&>() != DesignFormat) {
        return refused("is not a Pellix design");
    }
    // A file without a version goes on to be read. A version that is given must be a whole number
    // of at least 1, and one above DesignFormatVersion gets its own message.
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
    // documentIn's Refusals, like ShapeKeeper's, become a Failure with the file name and no line.
    try {
        return documentIn(root);
    } catch (const Refusal& refusal) {
        return refused("cannot be opened: " + refusal.reason);
    }
}

} // namespace crossover
