/*
 * Builds the text lines a builder reads for a way's output stages: the level stage's parts and the
 * level they give, the delay stages' count, parts and delay at two frequencies, a swapped-driver
 * note, and a warning where the delay falls short. The delay functions here take DelayStages
 * directly, so there is no empty case to test.
 */
#include "calc/stages/stage_lines.h"

#include "calc/frequencies.h"
#include "calc/units.h"
#include "calc/value_format.h"

#include <cmath>

namespace crossover {
namespace {

// Joins the number and unit of valueText with one space, e.g. "11.8 kΩ".
std::string partText(double value, PartKind kind, std::string_view decimalSeparator) {
    const ValueText text = valueText(value, kind, decimalSeparator);
    return text.number + " " + std::string(text.unit);
}

// The delay as the builder typed it: "58", "12.5".
std::string typedDelayText(double seconds, std::string_view decimalSeparator) {
    return generalText(seconds * units::MicrosecondsPerSecond, decimalSeparator);
}

} // namespace

std::string levelStageLine(double levelDb, const LevelStage& stage,
                           std::string_view decimalSeparator) {
    // One decimal for the asked level and two for the given one set "-4.0" against the level the
    // resistors reach, "-4.00".
    constexpr int AskedDecimals = 1;
    constexpr int GivenDecimals = 2;
    return "Level " + roundedText(levelDb, AskedDecimals, decimalSeparator) + " dB: Rg " +
           partText(stage.rg, PartKind::Resistor, decimalSeparator) + ", Rf " +
           partText(stage.rf, PartKind::Resistor, decimalSeparator) + " (" +
           roundedText(stage.levelDb(), GivenDecimals, decimalSeparator) + " dB)";
}

std::string delayStageLine(const DelayStages& delay, std::string_view decimalSeparator) {
    // Formats the delay at a frequency in µs with one fixed decimal, then " µs at ", so each use
    // must be followed by that frequency's text.
    const auto microseconds = [&](double frequency) {
        constexpr int Decimals = 1;
        return fixedText(delay.delayAt(frequency) * units::MicrosecondsPerSecond, Decimals,
                         decimalSeparator) +
               " µs at ";
    };
    // The delay is given at AudibleLowest and at the crossover, showing how much of it the stages
    // keep as frequency rises.
    return "Delay " + typedDelayText(delay.delaySeconds, decimalSeparator) +
           " µs: " + std::to_string(delay.count) +
           (delay.count == 1 ? " all-pass stage, " : " all-pass stages, ") +
           partText(delay.r, PartKind::Resistor, decimalSeparator) + " and " +
           partText(delay.c, PartKind::Capacitor, decimalSeparator) + " (" +
           microseconds(AudibleLowest) + generalText(AudibleLowest, decimalSeparator) + " Hz, " +
           microseconds(delay.crossoverFrequency) +
           frequencyTextUnitFirst(delay.crossoverFrequency, decimalSeparator) + ")";
}

std::string swappedDriverLine(Way way) {
    return "Connect the " + std::string(wayName(way)) + " driver with its terminals swapped.";
}

std::optional<std::string> shortDelayLine(Way way, const DelayStages& delay,
                                          std::string_view decimalSeparator) {
    const std::size_t count = delay.count;
    // Uses the ideal delay / (2 count), not r·c, so the warning judges the count alone.
    const double ideal = delay.delaySeconds / (2.0 * static_cast<double>(count));
    // Example: 58 µs in 2 stages at 3 kHz holds about 54.0 µs, a 0.93 share, so no warning is
    // given.
    const double held = allPassDelay(count, ideal, delay.crossoverFrequency) / delay.delaySeconds;
    if (held >= HeldDelayShare) {
        return std::nullopt;
    }
    // The percentage is the share times PercentPerUnit, rounded to the nearest whole number by
    // lround.
    return std::string(wayName(way)) + " delay: " + std::to_string(count) +
           " all-pass stages hold only " + std::to_string(std::lround(held * PercentPerUnit)) +
           " % of " + typedDelayText(delay.delaySeconds, decimalSeparator) + " µs at " +
           frequencyTextUnitFirst(delay.crossoverFrequency, decimalSeparator) + ".";
}

} // namespace crossover
