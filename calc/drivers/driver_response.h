// A driver's measured response, as a frequency-response file gives it: points ascending in
// frequency with the level and, when the file has it, the phase.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace crossover {

// The least a response must hold to be used: this many points over at least an octave (a
// frequency ratio of two).
inline constexpr std::size_t FewestResponsePoints = 10;
inline constexpr double NarrowestResponseRatio = 2.0;
// The most points a driver's response may have: a response file with more is refused where it is
// loaded, and a design holding three drivers of this many points stays within the largest design
// read, so whatever is saved opens again.
inline constexpr std::size_t MostDriverPoints = 200'000;

// Why a response with these frequencies (ascending) holds too little to be used: "only 9 points;
// at least 10 are needed", "the points span less than an octave"; nothing when it will do.
[[nodiscard]] inline std::optional<std::string>
responseShortfall(std::span<const double> frequencies) {
    if (frequencies.size() < FewestResponsePoints) {
        return "only " + std::to_string(frequencies.size()) + " points; at least " +
               std::to_string(FewestResponsePoints) + " are needed";
    }
    if (frequencies.back() < NarrowestResponseRatio * frequencies.front()) {
        return "the points span less than an octave";
    }
    return std::nullopt;
}
// The frequencies (hertz) and the largest level (either way of zero, dB) and phase (degrees) a
// point may have. Beyond them a point is no measurement: a level of more than a few hundred dB
// overflows a double as an amplitude (10^(dB / 20)) once the filter and the trims multiply it,
// and the driver's curve spaces its minimum phase evenly over the points' range.
inline constexpr double LowestMeasuredFrequency = 1e-2;
inline constexpr double HighestMeasuredFrequency = 1e6;
inline constexpr double LargestLevelDb = 400.0;
inline constexpr double LargestPhaseDegrees = 1e7;

// Whether a point lies within those bounds.
[[nodiscard]] inline bool measurable(double frequency, double levelDb, double phaseDegrees) {
    return frequency >= LowestMeasuredFrequency && frequency <= HighestMeasuredFrequency &&
           levelDb >= -LargestLevelDb && levelDb <= LargestLevelDb &&
           phaseDegrees >= -LargestPhaseDegrees && phaseDegrees <= LargestPhaseDegrees;
}

struct DriverResponse {
    std::string name;                 // the file's name, without its folder: "tweeter.frd"
    std::vector<double> frequencies;  // hertz, strictly ascending
    std::vector<double> levelDb;      // one per frequency
    std::vector<double> phaseDegrees; // one per frequency, unwrapped; empty when the file has none
    std::size_t pointsAtZeroHz = 0;   // the file's points at 0 Hz, left out

    [[nodiscard]] bool hasPhase() const { return !phaseDegrees.empty(); }

    friend bool operator==(const DriverResponse&, const DriverResponse&) = default;
};

// A response without phase always takes the minimum phase of its level; one with phase takes it
// when it is chosen. Everything that holds or draws a driver asks this.
[[nodiscard]] inline bool takesMinimumPhase(const DriverResponse& response, bool chosen) {
    return chosen || !response.hasPhase();
}

// What a way's driver is: its response, if one is loaded, and whether its phase is the minimum
// phase of its level rather than the file's own (see takesMinimumPhase).
struct WayDriver {
    std::optional<DriverResponse> response;
    bool minimumPhase = false;

    friend bool operator==(const WayDriver&, const WayDriver&) = default;
};

} // namespace crossover
