/*
 * Turns the bytes of a frequency-response text file into a DriverResponse, and writes one back as
 * text. UTF-16 input is converted to UTF-8 and read again, and a UTF-8 byte-order mark is dropped.
 * Each line is checked for binary bytes and, until the data start, for impedance words; comments
 * and blank lines are then skipped. Every other line is split into fields, with decimal commas
 * told apart from comma separators, and its first three fields are parsed as frequency, level and
 * phase; header text is skipped, and 0 Hz points are counted and left out. The points are then
 * sorted, equal frequencies averaged, the phase unwrapped and the point count checked, and a
 * failure carries its reason and, where one line is at fault, that line's number.
 */
#include "calc/drivers/frd_reader.h"

#include "calc/file_bytes.h"
#include "calc/units.h"
#include "calc/value_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace crossover {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
// An impedance file's extension, and the words a header of one names: it is refused rather than
// read as a sound pressure response.
constexpr std::string_view ImpedanceExtension = ".zma";
constexpr auto ImpedanceWords = std::to_array<std::string_view>({
    "impedance", "ohm",
    "\xCE\xA9",     // Greek capital omega
    "\xE2\x84\xA6", // ohm sign
});
constexpr std::string_view ImpedanceReason = "an impedance file, not a frequency response";
using units::DegreesPerTurn;
// Fields used: frequency, level, phase.
constexpr std::size_t UsedFields = 3;
// The longest field read as a number; anything longer is not one.
constexpr std::size_t LongestNumber = 64;

// Newline is not blank, since it ends the line; carriage return is, so a line ending in CR LF
// loses its CR when trimmed.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Bytes a text file does not hold: control characters other than blanks and line ends.
bool isBinary(unsigned char c) {
    constexpr unsigned char FirstPrintable = 0x20;
    constexpr unsigned char Delete = 0x7f;
    // Bytes from 0x80 up pass, so UTF-8 text is read as it stands.
    return (c < FirstPrintable && c != '\n' && !isBlank(static_cast<char>(c))) || c == Delete;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only ASCII letters change, so multibyte UTF-8 words such as the omega signs are matched byte for
// byte.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

bool namesImpedance(std::string_view line) {
    // A match anywhere in the line counts, comment lines included, since readResponse asks this
    // before it skips comments.
    const std::string lower = lowercase(line);
    return std::any_of(
        ImpedanceWords.begin(), ImpedanceWords.end(),
        [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// Code points below 0x80 take one byte, below 0x800 two, below 0x10000 three, and four above that;
// the lead byte carries the top bits and each following byte six more.
void appendUtf8(std::string& out, char32_t c) {
    constexpr char32_t OneByte = 0x80;
    constexpr char32_t TwoBytes = 0x800;
    constexpr char32_t ThreeBytes = 0x10000;
    constexpr unsigned SixBits = 0x3f;
    const auto put = [&out](unsigned byte) { out.push_back(static_cast<char>(byte)); };
    if (c < OneByte) {
        put(c);
    } else if (c < TwoBytes) {
        put(0xc0U | (c >> 6U));
        put(0x80U | (c & SixBits));
    } else if (c < ThreeBytes) {
        put(0xe0U | (c >> 12U));
        put(0x80U | ((c >> 6U) & SixBits));
        put(0x80U | (c & SixBits));
    } else {
        put(0xf0U | (c >> 18U));
        put(0x80U | ((c >> 12U) & SixBits));
        put(0x80U | ((c >> 6U) & SixBits));
        put(0x80U | (c & SixBits));
    }
}

// UTF-16 text (after its byte-order mark) as UTF-8; a lone surrogate becomes U+FFFD and an odd
// last byte is dropped.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    constexpr char32_t HighSurrogate = 0xd800;
    constexpr char32_t LowSurrogate = 0xdc00;
    constexpr char32_t PastSurrogates = 0xe000;
    constexpr char32_t Replacement = 0xfffd;
    constexpr char32_t SupplementaryStart = 0x10000;
    constexpr unsigned TenBits = 0x3ff;
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8U) | second : (second << 8U) | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    // Stops when fewer than two bytes remain, which drops an odd last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate joins only a low one right after it. D83D then DE00 gives 0x10000 +
        // (0x3D << 10 | 0x200) = 0x1F600, and the loop skips the second unit.
        if (c >= HighSurrogate && c < LowSurrogate && i + 3 < bytes.size() &&
            unit(i + 2) >= LowSurrogate && unit(i + 2) < PastSurrogates) {
            c = SupplementaryStart + (((c - HighSurrogate) << 10U) | (unit(i + 2) & TenBits));
            i += 2;
        } else if (c >= HighSurrogate && c < PastSurrogates) {
            c = Replacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

bool isComment(std::string_view line) {
    return line.starts_with('*') || line.starts_with('#') || line.starts_with(';') ||
           line.starts_with("//");
}

// A line's fields, the first UsedFields of them, and how many there were.
struct Fields {
    std::array<std::string_view, UsedFields> text{};
    // count is every field on the line, though text keeps only the first UsedFields.
    std::size_t count = 0;
    bool decimalComma = false;
};

template <class IsSeparator> Fields split(std::string_view line, const IsSeparator& isSeparator) {
    Fields fields;
    std::size_t i = 0;
    while (i < line.size()) {
        // Runs of separators are skipped, so leading, trailing or repeated separators make no
        // empty field.
        while (i < line.size() && isSeparator(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !isSeparator(line[i])) {
            ++i;
        }
        if (i > start) {
            if (fields.count < UsedFields) {
                fields.text[fields.count] = line.substr(start, i - start);
            }
            ++fields.count;
        }
    }
    return fields;
}

// Fields apart by blanks or semicolons hold decimal commas; when a comma touches a field's edge,
// or the line has a single field, the commas separate the fields.
Fields fieldsOf(std::string_view line) {
    Fields fields = split(line, [](char c) { return isBlank(c) || c == ';'; });
    const auto touchesComma = [](std::string_view field) {
        return field.starts_with(',') || field.ends_with(',');
    };
    // "1000,5 85,2 -30,1" has blank-separated fields with no comma at an edge, so it reads with
    // decimal commas. "1000, 85, -30" has "1000," ending in a comma and "1000,85,-30" is one
    // field, so both are split again at the commas. Only the first UsedFields fields are looked
    // at.
    const std::size_t seen = std::min(fields.count, UsedFields);
    if (fields.count >= 2 &&
        std::none_of(fields.text.begin(), fields.text.begin() + static_cast<long>(seen),
                     touchesComma)) {
        fields.decimalComma = true;
        return fields;
    }
    return split(line, [](char c) { return isBlank(c) || c == ';' || c == ','; });
}

enum class Parsed { Number, NotFinite, NotANumber };

// Words that stand for a missing or infinite value: refused rather than taken for a header.
bool isMissingWord(std::string_view field) {
    if (field.starts_with('+') || field.starts_with('-')) {
        field.remove_prefix(1);
    }
    std::string lower(field);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c | ' '); });
    // Checked before from_chars, so such a word, "NA" included, gives a not-finite failure that
    // stops the read; otherwise it would be a first field that is not a number, taken for a
    // header.
    return lower == "nan" || lower == "na" || lower == "inf" || lower == "infinity";
}

Parsed parse(std::string_view field, bool decimalComma, double& value) {
    // The cap keeps the copy within the fixed buffer.
    if (field.size() > LongestNumber) {
        return Parsed::NotANumber;
    }
    std::array<char, LongestNumber> buffer{};
    std::size_t length = 0;
    for (const char c : field) {
        // from_chars reads only a point as the decimal separator, whatever the locale.
        buffer[length++] = decimalComma && c == ',' ? '.' : c;
    }
    const char* first = buffer.data();
    const char* last = buffer.data() + length;
    // from_chars does not take a leading plus sign.
    if (first != last && *first == '+') {
        ++first;
    }
    if (isMissingWord(field)) {
        return Parsed::NotFinite;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole field must be read, so "12dB" or "1.2.3" is not a number. A value beyond a
    // double's range also lands here, through the error code.
    if (error != std::errc{} || end != last) {
        return Parsed::NotANumber;
    }
    return std::isfinite(value) ? Parsed::Number : Parsed::NotFinite;
}

struct FilePoint {
    double frequency;
    double level;
    double phase;
};

Failure lineFailure(std::size_t line, std::string reason) {
    return Failure{std::move(reason), line};
}

std::string quoted(std::string_view field) {
    std::string text(1, '"');
    text.append(field);
    text.push_back('"');
    return text;
}

// The points sorted, with each run of equal frequencies averaged into one: the phases about the
// run's first, a turn at most apart.
DriverResponse merged(std::vector<FilePoint>& points, bool withPhase, std::string name) {
    // Stable, so within a run of equal frequencies the file's first point stays first and is the
    // phase reference.
    std::stable_sort(points.begin(), points.end(), [](const FilePoint& a, const FilePoint& b) {
        return a.frequency < b.frequency;
    });
    DriverResponse response{std::move(name), {}, {}, {}};
    for (std::size_t i = 0; i < points.size();) {
        std::size_t end = i + 1;
        double level = points[i].level;
        double phase = points[i].phase;
        while (end < points.size() && points[end].frequency == points[i].frequency) {
            level += points[end].level;
            // Each later phase is moved by whole turns to within half a turn of the first: 170 and
            // -170 become 170 and 190, which average 180 rather than 0.
            const double turns = std::round((points[end].phase - points[i].phase) / DegreesPerTurn);
            phase += points[end].phase - turns * DegreesPerTurn;
            ++end;
        }
        // count is at least one, the run's first point.
        const auto count = static_cast<double>(end - i);
        response.frequencies.push_back(points[i].frequency);
        response.levelDb.push_back(level / count);
        if (withPhase) {
            response.phaseDegrees.push_back(phase / count);
        }
        i = end;
    }
    // Unwrapped: no step of more than half a turn from one point to the next.
    for (std::size_t i = 1; i < response.phaseDegrees.size(); ++i) {
        const double step = response.phaseDegrees[i] - response.phaseDegrees[i - 1];
        // Each point is corrected against the already corrected one before it, so turns
        // accumulate. For 170 then -175, the step is -345, one turn back, and -175 becomes 185.
        response.phaseDegrees[i] -= DegreesPerTurn * std::round(step / DegreesPerTurn);
    }
    return response;
}

} // namespace

Result<DriverResponse> readResponse(std::string_view bytes, std::string name) {
    // Refused by its extension, in any letter case, before any byte is looked at.
    if (lowercase(name).ends_with(ImpedanceExtension)) {
        return Failure{std::string(ImpedanceReason)};
    }
    if (bytes.starts_with(Utf16LittleEndianMark) || bytes.starts_with(Utf16BigEndianMark)) {
        const bool bigEndian = bytes.starts_with(Utf16BigEndianMark);
        // Both marks are two bytes long. The UTF-8 made from the rest never holds the bytes FF or
        // FE, so the call below reads it as UTF-8 and does not convert again.
        bytes.remove_prefix(Utf16LittleEndianMark.size());
        return readResponse(utf8FromUtf16(bytes, bigEndian), std::move(name));
    }
    if (bytes.starts_with(ByteOrderMark)) {
        bytes.remove_prefix(ByteOrderMark.size());
    }
    std::vector<FilePoint> points;
    std::size_t pointsAtZeroHz = 0;
    // A line of text after the data: the data's end, unless a number line follows it.
    std::optional<Failure> textAfterData;
    // Stays true only while every point has three fields; a single point with two makes the whole
    // response phaseless.
    bool withPhase = true;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        ++lineNumber;
        // A last line without a newline runs to the end of the bytes.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        // One binary byte anywhere refuses the whole file.
        if (std::any_of(raw.begin(), raw.end(),
                        [](char c) { return isBinary(static_cast<unsigned char>(c)); })) {
            return lineFailure(lineNumber, "not a text file");
        }
        const std::string_view line = trimmed(raw);
        // Impedance words count only before the first data line, 0 Hz points included, so they are
        // looked for in a header, not in data or in lines after it.
        if (points.empty() && pointsAtZeroHz == 0 && namesImpedance(line)) {
            return lineFailure(lineNumber, std::string(ImpedanceReason));
        }
        if (line.empty() || isComment(line)) {
            continue;
        }
        const Fields fields = fieldsOf(line);
        std::array<double, UsedFields> values{};
        const std::size_t used = std::min(fields.count, UsedFields);
        bool header = false;
        for (std::size_t f = 0; f < used && !header; ++f) {
            const Parsed parsed = parse(fields.text[f], fields.decimalComma, values[f]);
            if (parsed == Parsed::NotFinite) {
                return lineFailure(lineNumber, quoted(fields.text[f]) + " is not a finite number");
            }
            if (parsed == Parsed::NotANumber) {
                // A line that does not start with a number is a header before the data, and
                // ends the data after it ("End of data") unless more data follows.
                header = f == 0;
                // Before any data, a line whose first field is no number is a header and is
                // skipped.
                if (header && (points.empty() && pointsAtZeroHz == 0)) {
                    break;
                }
                const auto failure =
                    lineFailure(lineNumber, quoted(fields.text[f]) + " is not a number");
                // A non-number after a numeric first field, such as "1000 abc", fails at once,
                // before the data or after.
                if (!header) {
                    return failure;
                }
                if (!textAfterData) {
                    textAfterData = failure;
                }
            }
        }
        if (header) {
            continue;
        }
        // Text was followed by another point, so the data had not ended, and the text line's
        // failure is returned.
        if (textAfterData) {
            return *textAfterData;
        }
        if (used < 2) {
            return lineFailure(lineNumber, "a frequency without a level");
        }
        // 0 Hz points are counted for pointsAtZeroHz and dropped. They also end the header, so
        // later text and impedance words are judged as coming after data.
        if (values[0] == 0.0) {
            ++pointsAtZeroHz;
            continue;
        }
        if (values[0] < 0.0) {
            return lineFailure(lineNumber, "the frequency is below zero");
        }
        // With two fields, values[2] is still zero, which passes the phase bound.
        if (!measurable(values[0], values[1], values[2])) {
            return lineFailure(lineNumber, "the point is beyond any measurement");
        }
        // Fields past the third are ignored, so a line of four or more still counts as having
        // phase.
        withPhase = withPhase && used == UsedFields;
        points.push_back({values[0], values[1], values[2]});
    }

    DriverResponse response = merged(points, withPhase && !points.empty(), std::move(name));
    response.pointsAtZeroHz = pointsAtZeroHz;
    // Counted after merging, so repeated frequencies do not count twice.
    if (response.frequencies.size() > MostDriverPoints) {
        return Failure{std::to_string(response.frequencies.size()) + " points; at most " +
                       std::to_string(MostDriverPoints) + " are read"};
    }
    // Refuses fewer than FewestResponsePoints distinct frequencies, or a span of less than an
    // octave, including a file with no points at all.
    if (auto shortfall = responseShortfall(response.frequencies)) {
        return Failure{std::move(*shortfall)};
    }
    return response;
}

Result<DriverResponse> loadResponse(const std::filesystem::path& path) {
    // One byte past the largest file is enough to refuse a larger one without reading it all.
    const auto bytes = readFileBytes(path, LargestResponseFileBytes + 1);
    if (!bytes) {
        return bytes.failure();
    }
    // A size past the limit can only mean a larger file.
    if (bytes->size() > LargestResponseFileBytes) {
        return Failure{"larger than " + megabytesText(LargestResponseFileBytes)};
    }
    // Only the file name, without its folder, becomes the response's name, and it is what the
    // impedance extension is tested on.
    return readResponse(*bytes, path.filename().string());
}

std::string refusalText(std::string_view name, const Failure& failure) {
    std::string text(name);
    if (failure.line) {
        text += ", line " + std::to_string(*failure.line);
    }
    return text + ": " + failure.reason;
}

// Writes text that readResponse reads back: a comment line starting with "*", then one line per
// point with its frequency, level and phase, a blank between fields.
std::string responseFileText(std::string_view title, std::span<const double> frequencies,
                             std::span<const double> levelDb,
                             std::span<const double> phaseDegrees) {
    std::string text = "* " + std::string(title) + "\n";
    std::array<char, LongestNumber> buffer{};
    // to_chars without a format writes the shortest text that reads back as the same double, so a
    // written file reads back to the same values.
    const auto append = [&](double value, char after) {
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        text.append(buffer.data(), result.ptr);
        text += after;
    };
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        // Points missing a level or a phase, or with either not finite, are left out rather than
        // written as text that readResponse would refuse.
        if (i < levelDb.size() && i < phaseDegrees.size() && std::isfinite(levelDb[i]) &&
            std::isfinite(phaseDegrees[i])) {
            append(frequencies[i], ' ');
            append(levelDb[i], ' ');
            append(phaseDegrees[i], '\n');
        }
    }
    return text;
}

} // namespace crossover
