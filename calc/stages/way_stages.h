// Each way's output stages, in the order the signal meets them: the level stage on every way as
// soon as any way's level is not 0 dB, then the way's delay stages. Everything downstream reads
// them through the kinds' shared shape: a kind is one type in Stage's list with circuits(),
// line(), check() and drawing(), MostParts for its tolerance draws and MostOrder for the order in
// s its circuits reach together.
#pragma once

#include "calc/stages/delay_stages.h"
#include "calc/stages/level_stage.h"
#include "calc/stages/stage.h"
#include "calc/ways.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace crossover {

using Stage = std::variant<LevelStage, DelayStages>;

// Where a kind's tolerance draws begin among its way's: after every kind before it in Stage's
// list, each of which keeps room for its most parts.
template <class Kind> [[nodiscard]] constexpr std::size_t firstDrawOf() {
    std::size_t first = 0;
    bool found = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((found = found || std::is_same_v<Kind, std::variant_alternative_t<I, Stage>>,
          first += found ? 0 : std::variant_alternative_t<I, Stage>::MostParts),
         ...);
    }
    (std::make_index_sequence<std::variant_size_v<Stage>>());
    return first;
}

// The draws each way keeps room for: every kind's most parts.
inline constexpr std::size_t StageDrawsPerWay = [] {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (std::size_t{0} + ... + std::variant_alternative_t<I, Stage>::MostParts);
    }
    (std::make_index_sequence<std::variant_size_v<Stage>>());
}();

// The highest order in s one way's stages reach, numerator or denominator: every kind's most.
inline constexpr std::size_t MostStageOrderInAWay = [] {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (std::size_t{0} + ... + std::variant_alternative_t<I, Stage>::MostOrder);
    }
    (std::make_index_sequence<std::variant_size_v<Stage>>());
}();

struct WayStages {
    std::vector<Stage> stages; // in the order the signal meets them

    [[nodiscard]] bool any() const { return !stages.empty(); }
    // The way's stage of a kind, if it has one.
    template <class Kind> [[nodiscard]] const Kind* find() const {
        for (const Stage& stage : stages) {
            if (const Kind* kind = std::get_if<Kind>(&stage)) {
                return kind;
            }
        }
        return nullptr;
    }
    // Every op-amp circuit of every stage, in the order the signal meets them, with each part's
    // draws placed among the way's.
    [[nodiscard]] std::vector<OpAmpCircuit> circuits() const;
    // The builder's lines for the stages, one a stage, and the warnings where one falls short.
    [[nodiscard]] std::vector<std::string> lines(const WayRow& way,
                                                 std::string_view decimalSeparator) const;
    [[nodiscard]] std::vector<std::string> checks(const WayRow& way,
                                                  std::string_view decimalSeparator) const;
    [[nodiscard]] std::vector<StageDrawing> drawings(const WayRow& way,
                                                     std::string_view decimalSeparator) const;

    friend bool operator==(const WayStages&, const WayStages&) = default;
};

// Every way's stages for its trims, with the parts of a choice or exact. No way has a level stage
// while every level is 0 dB; a way without a crossover (nothing: none of its sections has parts)
// has no delay stages.
[[nodiscard]] PerOutputWay<WayStages>
outputStages(const PerOutputWay<WayAlignment>& trims,
             const PerOutputWay<std::optional<double>>& crossovers,
             std::optional<PartsChoice> choice);

// The op-amps of all the ways' stages.
[[nodiscard]] std::size_t stageOpAmps(const PerOutputWay<WayStages>& stages);

// Whether any way has a level stage: then the outputs are in phase with the input.
[[nodiscard]] bool anyLevelStage(const PerOutputWay<WayStages>& stages);

} // namespace crossover
