/*
 * Builds the text lines a builder reads for a way's output stages. These are the level stage's
 * parts with the level they give, the delay stages' count and parts with the delay they give at
 * two frequencies, a swapped-driver note, and a warning where the delay falls short at the
 * crossover. The delay lines read a WayStages whose delay part is optional, and they give nothing
 * when it is empty.
 */
#include "calc/stage_lines.h"

#include "calc/bill_of_materials.h"
#include "calc/response/tolerance_band.h"
#include "calc/units.h"
#include "calc/value_format.h"

#include <cmath>

namespace crossover {
namespace {

// Joins the number and unit that valueText gives with one space, e.g. "6.04 kΩ".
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
    // The asked level shows one decimal and the given level two, so "-4.0" is set against what the
    // chosen resistors give, "-4.00".
    constexpr int AskedDecimals = 1;
    constexpr int GivenDecimals = 2;
    return "Level " + roundedText(levelDb, AskedDecimals, decimalSeparator) + " dB: Rg " +
           partText(stage.rg, PartKind::Resistor, decimalSeparator) + ", Rf " +
           partText(stage.rf, PartKind::Resistor, decimalSeparator) + " (" +
           roundedText(stage.levelDb(), GivenDecimals, decimalSeparator) + " dB)";
}

std::optional<std::string> delayStageLine(const WayStages& stages,
                                          std::string_view decimalSeparator) {
    // A way without delay stages has no delay line.
    if (!stages.delay) {
        return std::nullopt;
    }
    const DelayStages& delay = *stages.delay;
    // Formats the stages' delay at a frequency in µs with one fixed decimal and ends with " µs at
    // ", so each call must be followed by that frequency's text.
    const auto microseconds = [&](double frequency) {
        constexpr int Decimals = 1;
        return fixedText(delay.delayAt(frequency) * units::MicrosecondsPerSecond, Decimals,
                         decimalSeparator) +
               " µs at ";
    };
    // The stage count picks the singular or plural wording, so 1 reads "1 all-pass stage".
    return "Delay " + typedDelayText(stages.delaySeconds, decimalSeparator) +
           " µs: " + std::to_string(delay.count) +
           (delay.count == 1 ? " all-pass stage, " : " all-pass stages, ") +
           partText(delay.r, PartKind::Resistor, decimalSeparator) + " and " +
           partText(delay.c, PartKind::Capacitor, decimalSeparator) + " (" +
           microseconds(AudibleLowest) + generalText(AudibleLowest, decimalSeparator) + " Hz, " +
           microseconds(stages.crossoverFrequency) +
           frequencyTextUnitFirst(stages.crossoverFrequency, decimalSeparator) + ")";
}

std::string swappedDriverLine(Way way) {
    return "Connect the " + std::string(wayName(way)) + " driver with its terminals swapped.";
}

std::optional<std::string> shortDelayLine(Way way, const WayStages& stages,
                                          std::string_view decimalSeparator) {
    if (!stages.delay) {
        return std::nullopt;
    }
    const std::size_t count = stages.delay->count;
    // The ideal time constant delay / (2 count) is used rather than the chosen r·c, so the warning
    // judges the stage count and not the rounding of the parts.
    const double ideal = stages.delaySeconds / (2.0 * static_cast<double>(count));
    // Example: 300 µs in 4 stages gives τ = 37.5 µs. At 3 kHz, 2πfτ ≈ 0.707 and its square ≈ 0.5,
    // so the delay is 300 / 1.5 ≈ 200 µs and held ≈ 0.67, which reads "67 %".
    const double held = allPassDelay(count, ideal, stages.crossoverFrequency) / stages.delaySeconds;
    if (held >= HeldDelayShare) {
        return std::nullopt;
    }
    return std::string(wayName(way)) + " delay: " + std::to_string(count) +
           " all-pass stages hold only " + std::to_string(std::lround(held * PercentPerUnit)) +
           " % of " + typedDelayText(stages.delaySeconds, decimalSeparator) + " µs at " +
           frequencyTextUnitFirst(stages.crossoverFrequency, decimalSeparator) + ".";
}

} // namespace crossover
