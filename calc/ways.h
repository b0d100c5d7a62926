// The filter's outputs, the ways: which sections each passes through after the input buffer, in
// the order the signal meets them, whether its first cell is fed through Rs, and the names the
// windows and the netlist give it. Everything that follows a way reads this table.
#pragma once

#include "calc/section_table.h"
#include "calc/trims.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace crossover {

enum class Way { High, Mid, Low, Sum };
inline constexpr std::array AllWays{Way::High, Way::Mid, Way::Low, Way::Sum};
inline constexpr std::size_t WayCount = AllWays.size();

[[nodiscard]] constexpr std::size_t indexOf(Way way) {
    return static_cast<std::size_t>(way);
}

inline constexpr std::size_t MostSectionsInAWay = 2;

struct WayRow {
    Way way;
    std::string_view name; // as the windows name it: "High"
    std::string_view node; // its output node in the netlist: "high"
    char letter;           // after a stage part's role in its reference: "RgH"
    bool fedThroughRs;     // the way's first cell is fed from the buffer through Rs
    std::array<SectionId, MostSectionsInAWay> path;
    std::size_t pathLength;

    // Its sections, in the order the signal meets them.
    [[nodiscard]] constexpr std::span<const SectionId> sections() const {
        return std::span(path).first(pathLength);
    }
    [[nodiscard]] constexpr bool passesThrough(SectionId id) const {
        for (const SectionId section : sections()) {
            if (section == id) {
                return true;
            }
        }
        return false;
    }
};

// The ways that have an output of their own, in the order of Way; the sum adds them.
inline constexpr auto WayTable = std::to_array<WayRow>({
    {Way::High, "High", "high", 'H', true, {SectionId::HighPass}, 1},
    {Way::Mid, "Mid", "mid", 'M', false, {SectionId::MidLowPass, SectionId::MidHighPass}, 2},
    {Way::Low, "Low", "low", 'L', false, {SectionId::LowPass}, 1},
});
inline constexpr std::size_t OutputWayCount = WayTable.size();

// The sum of the ways, as the windows and the netlist name it.
inline constexpr std::string_view SumName = "Sum";
inline constexpr std::string_view SumNode = "sum";

[[nodiscard]] constexpr std::string_view wayName(Way way) {
    return way == Way::Sum ? SumName : WayTable[indexOf(way)].name;
}

// A value for each way that has an output of its own, in the table's order.
template <class Value> using PerOutputWay = std::array<Value, OutputWayCount>;

// A way's trims, WayAlignment, and their table are in calc/trims.h.

// Metres per second, for a driver's offset as a delay.
inline constexpr double SpeedOfSound = 343.0;

static_assert([] {
    for (std::size_t i = 0; i < WayTable.size(); ++i) {
        if (indexOf(WayTable[i].way) != i) {
            return false;
        }
    }
    return OutputWayCount + 1 == WayCount && indexOf(Way::Sum) == OutputWayCount;
}());

} // namespace crossover
