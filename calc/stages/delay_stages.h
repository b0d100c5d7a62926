// The delay stages: first-order all-pass stages in series (op-amp, Rt from the way's signal to
// the plus input and Ct from there to ground, an equal pair Rp in and Rq back at the inverting
// input), each (1 - sRC) / (1 + sRC), whose group delay builds the way's delay.
#pragma once

#include "calc/stages/level_stage.h"
#include "calc/stages/stage.h"
#include "calc/standard_values.h"
#include "calc/ways.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

// The most all-pass stages a way's delay is built from, and the share of the delay they must
// still hold at the way's highest crossover.
inline constexpr std::size_t MostAllPassStages = 4;
inline constexpr double HeldDelayShare = 0.9;

// count stages in series, each with R and C as given and the equal pair at pair ohms.
struct DelayStages {
    static constexpr std::size_t PartsPerStage = 4;
    static constexpr std::size_t MostParts = MostAllPassStages * PartsPerStage;
    static constexpr std::size_t MostOrder = MostAllPassStages; // first order each

    std::size_t count = 0;
    double r = StageReferenceOhms;
    double c = 0.0;
    double pair = StageReferenceOhms;
    double delaySeconds = 0.0;       // the builder's delay the stages stand for
    double crossoverFrequency = 0.0; // the way's highest crossover, where the delay must hold

    [[nodiscard]] double timeConstant() const { return r * c; }
    // The stages' group delay at a frequency, in seconds: count 2RC / (1 + (2 pi f RC)^2).
    [[nodiscard]] double delayAt(double frequency) const;

    [[nodiscard]] std::vector<OpAmpCircuit> circuits() const;
    // "Delay 58 µs: 2 all-pass stages, 6.04 kΩ and 2.4 nF (58.0 µs at 20 Hz, 54.0 µs at
    // 3.00 kHz)": the delay asked for, the stages' count, R and C, and the delay they give at the
    // lowest audible frequency and at the way's crossover.
    [[nodiscard]] std::string line(char wayLetter, std::string_view decimalSeparator) const;
    // "High delay: 4 all-pass stages hold only 67 % of 300 µs at 3.00 kHz." where the stages
    // hold less than HeldDelayShare of the delay at the crossover.
    [[nodiscard]] std::optional<std::string> check(const WayRow& way,
                                                   std::string_view decimalSeparator) const;
    // One stage drawn for all of them, its parts captioned for every stage at once.
    [[nodiscard]] StageDrawing drawing(char wayLetter, std::string_view decimalSeparator) const;

    friend bool operator==(const DelayStages&, const DelayStages&) = default;
};

// The group delay of count all-pass stages of a time constant at a frequency, in seconds.
[[nodiscard]] double allPassDelay(std::size_t count, double timeConstant, double frequency);

// The fewest all-pass stages (at most four) whose ideal time constant, delay / (2N), still holds
// HeldDelayShare of the delay at the frequency; four where none does.
[[nodiscard]] std::size_t allPassCount(double delaySeconds, double frequency);

// An all-pass stage with R and C of time constant rc and its pair Rp (input to the inverting
// input) and Rq (output to it) of ratio Rq / Rp: with an ideal op-amp the plus input follows
// 1 / (1 + sRC) of the input and V_out = (1 + Rq/Rp) V_plus - (Rq/Rp) V_in, so
// V_out / V_in = (1 - (Rq/Rp) sRC) / (1 + sRC).
[[nodiscard]] sdomain::Rational allPassRational(double rc, double pairRatio);

// The delay stages for a delay that must hold at a frequency: with a choice, R and C of its series
// (R 1 k to 100 k, C 1 n to 1 µ) whose product is nearest the ideal time constant, R nearest 10 k
// among equals; without, R 10 k and C the exact value.
[[nodiscard]] DelayStages delayStages(double delaySeconds, double frequency,
                                      std::optional<PartsChoice> choice);

} // namespace crossover
