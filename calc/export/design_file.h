// A design as a file: the eight boxes as typed and which box of each section changed last, the
// choice of parts, the channels, and each way's trims and driver. JSON in UTF-8, read leniently
// (unknown keys ignored, missing ones at their defaults) and written strictly; a value a user
// could not have set is refused with a reason that names the file, a trim finer than its control
// in the Drivers tab holds (12.9 µs where it holds whole microseconds) among them.
#pragma once

#include "calc/drivers/driver_response.h"
#include "calc/export/bill_of_materials.h"
#include "calc/filter/live_design.h"
#include "calc/result.h"
#include "calc/section_table.h"
#include "calc/standard_values.h"
#include "calc/units.h"
#include "calc/ways.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

inline constexpr std::string_view DesignFormat = "pellix-design";
inline constexpr int DesignFormatVersion = 1;
inline constexpr std::string_view DesignExtension = ".pellix";
// The largest design file read: room for every way's driver at MostDriverPoints.
inline constexpr std::size_t LargestDesignBytes = 50 * units::BytesPerMegabyte;

// A section's boxes as typed, and which of them changed last.
struct SectionBoxes {
    std::string component;
    std::string frequency;
    LiveDesign::Edit lastEdit = LiveDesign::Edit::None;

    friend bool operator==(const SectionBoxes&, const SectionBoxes&) = default;
};

struct DesignDocument {
    std::array<SectionBoxes, SectionCount> sections; // in the section table's order
    PartsChoice parts = PartsChoice::Fine;
    int channels = StartChannels;
    PerOutputWay<WayAlignment> alignment{};
    PerOutputWay<WayDriver> drivers{};

    friend bool operator==(const DesignDocument&, const DesignDocument&) = default;
};

// The sections' boxes of a live design.
[[nodiscard]] std::array<SectionBoxes, SectionCount> boxesOf(const LiveDesign& design);

// One box edit of a replay: a section's component or frequency box now holds this text.
struct BoxEdit {
    SectionId section;
    bool component;
    std::string text;
};

// The edits that, made in order on a design whose sections have had no edit, give every section
// the captions it had: the box edited last comes last.
[[nodiscard]] std::vector<BoxEdit> replayEdits(const std::array<SectionBoxes, SectionCount>& boxes);

// The file's text.
[[nodiscard]] std::string designText(const DesignDocument& document);

// The document a file's bytes hold, or why not: "design.pellix is not a Pellix design.".
// `fileName` is the name the messages give the file.
[[nodiscard]] Result<DesignDocument> readDesign(std::string_view fileName, std::string_view bytes);

} // namespace crossover
