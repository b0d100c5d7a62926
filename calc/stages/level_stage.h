// The level stage: an inverting amplifier (op-amp, Rg from the way's signal to the inverting
// input, Rf back from the output, the plus input at ground) whose gain -Rf / Rg sets the way's
// level. Every way has one as soon as any way's level is not 0 dB.
#pragma once

#include "calc/stages/stage.h"
#include "calc/standard_values.h"
#include "calc/ways.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

// The values the output stages' resistors and capacitors are chosen from, and the resistor the
// level stage's Rg and the all-pass stage's equal pair are kept nearest.
inline constexpr PartRange StageResistorRange{1e3, 100e3};
inline constexpr PartRange StageCapacitorRange{1e-9, 1e-6};
inline constexpr double StageReferenceOhms = 10e3;

struct LevelStage {
    static constexpr std::size_t MostParts = 2;
    static constexpr std::size_t MostOrder = 0; // a gain

    double rg = StageReferenceOhms;
    double rf = StageReferenceOhms;
    double askedDb = 0.0; // the builder's level the stage stands for

    [[nodiscard]] double gain() const { return -rf / rg; }
    // The level its parts give.
    [[nodiscard]] double levelDb() const;

    [[nodiscard]] std::vector<OpAmpCircuit> circuits() const;
    // "Level -4.0 dB: Rg 18.7 kΩ, Rf 11.8 kΩ (-4.00 dB)": the level asked for, the parts and the
    // level they give.
    [[nodiscard]] std::string line(char wayLetter, std::string_view decimalSeparator) const;
    // A level stage always gives its level: it has nothing to warn of.
    [[nodiscard]] std::optional<std::string> check(const WayRow& way,
                                                   std::string_view decimalSeparator) const;
    [[nodiscard]] StageDrawing drawing(char wayLetter, std::string_view decimalSeparator) const;

    friend bool operator==(const LevelStage&, const LevelStage&) = default;
};

// The level stage for a level in dB: with a choice, the pair of its resistor series from 1 k to
// 100 k whose ratio is nearest the level, Rg nearest 10 k among equals; without, Rg 10 k and Rf
// the exact ratio.
[[nodiscard]] LevelStage levelStage(double levelDb, std::optional<PartsChoice> choice);

} // namespace crossover
