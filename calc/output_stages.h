// The stages each way's output is built from once the builder trims it: an inverting level stage
// (op-amp, Rg in, Rf back) on every way as soon as any way's level is not 0 dB, and first-order
// all-pass stages (op-amp, an equal pair of resistors, R and C) for a way's delay. Their parts are
// standard values of the chosen series, or exact values for the ideal curves.
#pragma once

#include "calc/circuit.h"
#include "calc/standard_values.h"
#include "calc/ways.h"

#include <array>
#include <cstddef>
#include <optional>

namespace crossover {

// The values the stages' resistors and capacitors are chosen from.
inline constexpr PartRange StageResistorRange{1e3, 100e3};
inline constexpr PartRange StageCapacitorRange{1e-9, 1e-6};
// The resistor the level stage's Rg is kept nearest, and the all-pass stage's equal pair.
inline constexpr double StageReferenceOhms = 10e3;
// The most all-pass stages a way's delay is built from, and the share of the delay they must
// still hold at the way's highest crossover.
inline constexpr std::size_t MostAllPassStages = 4;
inline constexpr double HeldDelayShare = 0.9;

// Rg from the way's signal to the inverting input, Rf from the output to it: a gain of -Rf / Rg.
struct LevelStage {
    double rg;
    double rf;

    [[nodiscard]] double gain() const { return -rf / rg; }
    [[nodiscard]] double levelDb() const;

    friend bool operator==(const LevelStage&, const LevelStage&) = default;
};

// count stages in series, each (1 - sRC) / (1 + sRC) with R and C as given and the equal pair at
// pair ohms.
struct DelayStages {
    std::size_t count;
    double r;
    double c;
    double pair = StageReferenceOhms;

    [[nodiscard]] double timeConstant() const { return r * c; }
    // The stages' group delay at a frequency, in seconds: count 2RC / (1 + (2 pi f RC)^2).
    [[nodiscard]] double delayAt(double frequency) const;

    friend bool operator==(const DelayStages&, const DelayStages&) = default;
};

// The group delay of count all-pass stages of a time constant at a frequency, in seconds.
[[nodiscard]] double allPassDelay(std::size_t count, double timeConstant, double frequency);

// The level stage for a level in dB: with a choice, the pair of its resistor series from 1 k to
// 100 k whose ratio is nearest the level, Rg nearest 10 k among equals; without, Rg 10 k and Rf
// the exact ratio.
[[nodiscard]] LevelStage levelStage(double levelDb, std::optional<PartsChoice> choice);

// The fewest all-pass stages (at most four) whose ideal time constant, delay / (2N), still holds
// HeldDelayShare of the delay at the frequency; four where none does.
[[nodiscard]] std::size_t allPassCount(double delaySeconds, double frequency);

// The delay stages for a delay that must hold at a frequency: with a choice, R and C of its series
// (R 1 k to 100 k, C 1 n to 1 µ) whose product is nearest the ideal time constant, R nearest 10 k
// among equals; without, R 10 k and C the exact value.
[[nodiscard]] DelayStages delayStages(double delaySeconds, double frequency,
                                      std::optional<PartsChoice> choice);

// One way's output stages.
struct WayStages {
    std::optional<LevelStage> level;
    std::optional<DelayStages> delay;
    double delaySeconds = 0.0;       // the builder's delay the stages stand for
    double crossoverFrequency = 0.0; // the way's highest crossover, where the delay must hold

    [[nodiscard]] bool any() const { return level || delay; }

    friend bool operator==(const WayStages&, const WayStages&) = default;
};

// The way's highest crossover: the highest typed frequency of its sections with parts; nothing
// while none has.
[[nodiscard]] std::optional<double> highestCrossover(const FilterParts& parts, Way way);

// Every way's stages for the filter's trims, with the parts of a choice or exact. No way has a
// level stage while every level is 0 dB; a way without a crossover has no delay stages.
[[nodiscard]] PerOutputWay<WayStages> outputStages(const FilterParts& parts,
                                                   std::optional<PartsChoice> choice);

} // namespace crossover
