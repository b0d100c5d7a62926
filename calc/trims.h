// A way's trims at its output, and the one table of them: what the Drivers tab captions and
// ranges each trim's control with, the design file's key and range for it, the words the SPICE
// netlist's trims comment gives it, and which member of WayAlignment holds it. The tab, the file,
// the netlist and the pipeline fuzzer iterate this table; a trim added here reaches all of them.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace crossover {

// How the builder trims a way at its output: its level, its polarity, its delay, and how much
// farther from the listener its driver's acoustic centre sits than the others' (which delays its
// sound at the speed of sound). The defaults change nothing. Every member has its row in
// TrimTable.
struct WayAlignment {
    double levelDb = 0.0;
    double delayMicroseconds = 0.0;
    double offsetMillimetres = 0.0;
    bool inverted = false;

    friend bool operator==(const WayAlignment&, const WayAlignment&) = default;
};

struct TrimRow {
    std::string_view fileKey; // the design file's key in a way's object: "delay_us"
    // The Drivers tab's caption beside its control, or a switch's check box text: "Delay".
    std::string_view label;
    // The control's accessible name, "{way}" standing for the way's name: "{way} delay (µs)".
    std::string_view spokenName;
    std::string_view unit; // what the tab writes after the number: "µs"; none for a switch
    // How the netlist's trims comment names a trim that is not at its default ("delay", or
    // "inverted" for a switch that is on), and the unit it writes in ASCII: "us". A trim no output
    // stage stands for (the offset) has no word and is not written there.
    std::string_view netlistWord;
    std::string_view netlistUnit;
    // A number's range, both ends included, its control's step and the decimals the control shows
    // (a value with more is not one the builder can set); a switch is off (0) or on (1).
    double lowest;
    double highest;
    double step;
    int decimals;
    // Where a WayAlignment holds it: a number, or else a switch.
    double WayAlignment::*number;
    bool WayAlignment::*flag;

    [[nodiscard]] constexpr bool isSwitch() const { return flag != nullptr; }

    [[nodiscard]] constexpr double valueIn(const WayAlignment& alignment) const {
        if (isSwitch()) {
            return alignment.*flag ? 1.0 : 0.0;
        }
        return alignment.*number;
    }
    // Sets the trim; a switch is on for any value but 0.
    constexpr void setIn(WayAlignment& alignment, double value) const {
        if (isSwitch()) {
            alignment.*flag = value != 0.0;
        } else {
            alignment.*number = value;
        }
    }

    // 10 to the power of the decimals: the control holds whole multiples of its inverse.
    [[nodiscard]] constexpr double perUnit() const {
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i) {
            scale *= 10.0;
        }
        return scale;
    }
    // The nearest value the control can hold, range aside: 12.9 µs is 13 µs there.
    [[nodiscard]] double onResolution(double value) const {
        return std::round(value * perUnit()) / perUnit();
    }
    // Whether the control shows the value as it is, range aside: 12 µs and -4.1 dB, not 12.9 µs.
    [[nodiscard]] bool heldExactly(double value) const { return onResolution(value) == value; }
};

// The trims in the order the Drivers tab shows them, the design file writes them and the netlist
// names them.
inline constexpr auto TrimTable = std::to_array<TrimRow>({
    {.fileKey = "level_db",
     .label = "Level",
     .spokenName = "{way} level (dB)",
     .unit = "dB",
     .netlistWord = "level",
     .netlistUnit = "dB",
     .lowest = -30.0,
     .highest = 10.0,
     .step = 0.1,
     .decimals = 1,
     .number = &WayAlignment::levelDb,
     .flag = nullptr},
    {.fileKey = "delay_us",
     .label = "Delay",
     .spokenName = "{way} delay (\u00b5s)",
     .unit = "\u00b5s",
     .netlistWord = "delay",
     .netlistUnit = "us",
     .lowest = 0.0,
     .highest = 2000.0,
     .step = 1.0,
     .decimals = 0,
     .number = &WayAlignment::delayMicroseconds,
     .flag = nullptr},
    {.fileKey = "offset_mm",
     .label = "Offset",
     .spokenName = "{way} driver offset (mm)",
     .unit = "mm",
     .netlistWord = "",
     .netlistUnit = "",
     .lowest = -500.0,
     .highest = 500.0,
     .step = 1.0,
     .decimals = 0,
     .number = &WayAlignment::offsetMillimetres,
     .flag = nullptr},
    {.fileKey = "inverted",
     .label = "Invert",
     .spokenName = "Invert {way}",
     .unit = "",
     .netlistWord = "inverted",
     .netlistUnit = "",
     .lowest = 0.0,
     .highest = 1.0,
     .step = 1.0,
     .decimals = 0,
     .number = nullptr,
     .flag = &WayAlignment::inverted},
});
inline constexpr std::size_t TrimCount = TrimTable.size();

// A value for each trim, in the table's order.
template <class Value> using PerTrim = std::array<Value, TrimCount>;

// The row of a number trim.
[[nodiscard]] constexpr const TrimRow& trimOf(double WayAlignment::*member) {
    for (const TrimRow& row : TrimTable) {
        if (row.number == member) {
            return row;
        }
    }
    return TrimTable.front(); // unreachable: the static_assert below holds every member
}

// The ranges the builder can set a way's trims in, as the table has them.
inline constexpr double LowestLevelDb = trimOf(&WayAlignment::levelDb).lowest;
inline constexpr double HighestLevelDb = trimOf(&WayAlignment::levelDb).highest;
inline constexpr double HighestDelayMicroseconds = trimOf(&WayAlignment::delayMicroseconds).highest;
inline constexpr double LargestOffsetMillimetres = trimOf(&WayAlignment::offsetMillimetres).highest;

// Every member of WayAlignment has exactly one row; a row is a number or a switch; a number's range
// holds the default (0, which a key missing from a file means) and its ends are on its control's
// resolution, and its step is a whole number of that resolution; a switch is off or on.
static_assert([] {
    const auto nearlyWhole = [](double value) {
        const auto nearest =
            static_cast<double>(static_cast<long long>(value + (value < 0.0 ? -0.5 : 0.5)));
        return value - nearest < 1e-9 && nearest - value < 1e-9;
    };
    std::size_t level = 0;
    std::size_t delay = 0;
    std::size_t offset = 0;
    std::size_t inverted = 0;
    for (const TrimRow& row : TrimTable) {
        level += row.number == &WayAlignment::levelDb ? 1 : 0;
        delay += row.number == &WayAlignment::delayMicroseconds ? 1 : 0;
        offset += row.number == &WayAlignment::offsetMillimetres ? 1 : 0;
        inverted += row.flag == &WayAlignment::inverted ? 1 : 0;
        if ((row.number == nullptr) == (row.flag == nullptr) || row.fileKey.empty() ||
            row.label.empty() || row.lowest > 0.0 || row.highest <= 0.0 || row.decimals < 0 ||
            !nearlyWhole(row.lowest * row.perUnit()) || !nearlyWhole(row.highest * row.perUnit()) ||
            row.step * row.perUnit() < 1.0 || !nearlyWhole(row.step * row.perUnit())) {
            return false;
        }
        if (row.isSwitch() && (row.lowest != 0.0 || row.highest != 1.0 || row.decimals != 0)) {
            return false;
        }
    }
    return level == 1 && delay == 1 && offset == 1 && inverted == 1;
}());

} // namespace crossover
