#include "calc/stage_lines.h"

#include "calc/bill_of_materials.h"
#include "calc/frequency_range.h"
#include "calc/value_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace crossover {
namespace {

constexpr double MicrosecondsPerSecond = 1e6;

// printf's text for one number, with the decimal separator given.
std::string printed(const char* format, double value, std::string_view decimalSeparator) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    std::string text(buffer.data());
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

// A level to a number of decimals, without "-0.0" for a level that rounds to zero.
std::string levelText(double levelDb, int decimals, std::string_view decimalSeparator) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(levelDb * scale) / scale;
    return printed(decimals == 1 ? "%.1f" : "%.2f", rounded == 0.0 ? 0.0 : rounded,
                   decimalSeparator);
}

std::string partText(double value, PartKind kind, std::string_view decimalSeparator) {
    const ValueText text = valueText(value, kind, decimalSeparator);
    return text.number + " " + std::string(text.unit);
}

// "3.00 kHz", "250 Hz": three significant digits.
std::string frequencyText(double frequency, std::string_view decimalSeparator) {
    constexpr double Kilo = 1e3;
    const bool kilo = frequency >= Kilo;
    const double number = kilo ? frequency / Kilo : frequency;
    constexpr int Significant = 3;
    const int decimals =
        std::max(0, Significant - 1 - static_cast<int>(std::floor(std::log10(number))));
    std::array<char, 32> format{};
    std::snprintf(format.data(), format.size(), "%%.%df", decimals);
    return printed(format.data(), number, decimalSeparator) + (kilo ? " kHz" : " Hz");
}

// The delay as the builder typed it: "58", "12.5".
std::string typedDelayText(double seconds, std::string_view decimalSeparator) {
    return printed("%g", seconds * MicrosecondsPerSecond, decimalSeparator);
}

} // namespace

std::string levelStageLine(double levelDb, const LevelStage& stage,
                           std::string_view decimalSeparator) {
    constexpr int AskedDecimals = 1;
    constexpr int GivenDecimals = 2;
    return "Level " + levelText(levelDb, AskedDecimals, decimalSeparator) + " dB: Rg " +
           partText(stage.rg, PartKind::Resistor, decimalSeparator) + ", Rf " +
           partText(stage.rf, PartKind::Resistor, decimalSeparator) + " (" +
           levelText(stage.levelDb(), GivenDecimals, decimalSeparator) + " dB)";
}

std::string delayStageLine(const DelayStages& delay, std::string_view decimalSeparator) {
    const auto microseconds = [&](double frequency) {
        return printed("%.1f", delay.delayAt(frequency) * MicrosecondsPerSecond, decimalSeparator) +
               " µs at ";
    };
    return "Delay " + typedDelayText(delay.delaySeconds, decimalSeparator) +
           " µs: " + std::to_string(delay.count) +
           (delay.count == 1 ? " all-pass stage, " : " all-pass stages, ") +
           partText(delay.r, PartKind::Resistor, decimalSeparator) + " and " +
           partText(delay.c, PartKind::Capacitor, decimalSeparator) + " (" +
           microseconds(AudibleLowest) + printed("%g", AudibleLowest, decimalSeparator) + " Hz, " +
           microseconds(delay.crossoverFrequency) +
           frequencyText(delay.crossoverFrequency, decimalSeparator) + ")";
}

std::string swappedDriverLine(Way way) {
    return "Connect the " + std::string(wayName(way)) + " driver with its terminals swapped.";
}

std::optional<std::string> shortDelayLine(Way way, const DelayStages& delay,
                                          std::string_view decimalSeparator) {
    const std::size_t count = delay.count;
    const double ideal = delay.delaySeconds / (2.0 * static_cast<double>(count));
    const double held = allPassDelay(count, ideal, delay.crossoverFrequency) / delay.delaySeconds;
    if (held >= HeldDelayShare) {
        return std::nullopt;
    }
    return std::string(wayName(way)) + " delay: " + std::to_string(count) +
           " all-pass stages hold only " + std::to_string(std::lround(held * PercentPerUnit)) +
           " % of " + typedDelayText(delay.delaySeconds, decimalSeparator) + " µs at " +
           frequencyText(delay.crossoverFrequency, decimalSeparator) + ".";
}

} // namespace crossover
