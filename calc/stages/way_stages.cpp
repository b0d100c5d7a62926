/*
 * Builds each output way's chain of stages from its trims, then walks that chain in signal order
 * for the rest of the program. outputStages fills the chains, and circuits, lines, checks and
 * drawings each visit every stage through std::visit and collect that kind's result. circuits also
 * moves each kind's tolerance draws to that kind's own place among the way's draws.
 */
#include "calc/stages/way_stages.h"

#include "calc/units.h"

#include <algorithm>

namespace crossover {

std::vector<OpAmpCircuit> WayStages::circuits() const {
    std::vector<OpAmpCircuit> all;
    for (const Stage& stage : stages) {
        std::visit(
            [&all](const auto& kind) {
                // Offset of this kind's draws among the way's. With Stage listing LevelStage then
                // DelayStages, a level circuit keeps its own firstDraw and a delay circuit's is
                // raised by LevelStage::MostParts.
                const std::size_t first = firstDrawOf<std::decay_t<decltype(kind)>>();
                for (OpAmpCircuit& circuit : kind.circuits()) {
                    circuit.firstDraw += first;
                    all.push_back(std::move(circuit));
                }
            },
            stage);
    }
    return all;
}

std::vector<std::string> WayStages::lines(const WayRow& way,
                                          std::string_view decimalSeparator) const {
    std::vector<std::string> said;
    for (const Stage& stage : stages) {
        said.push_back(std::visit(
            [&](const auto& kind) { return kind.line(way.letter, decimalSeparator); }, stage));
    }
    return said;
}

std::vector<std::string> WayStages::checks(const WayRow& way,
                                           std::string_view decimalSeparator) const {
    std::vector<std::string> said;
    for (const Stage& stage : stages) {
        // Only a stage whose check returns a warning adds a line, so the result can be shorter
        // than the stage list or empty.
        if (auto line = std::visit(
                [&](const auto& kind) { return kind.check(way, decimalSeparator); }, stage)) {
            said.push_back(std::move(*line));
        }
    }
    return said;
}

std::vector<StageDrawing> WayStages::drawings(const WayRow& way,
                                              std::string_view decimalSeparator) const {
    std::vector<StageDrawing> drawn;
    for (const Stage& stage : stages) {
        drawn.push_back(std::visit(
            [&](const auto& kind) { return kind.drawing(way.letter, decimalSeparator); }, stage));
    }
    return drawn;
}

PerOutputWay<WayStages> outputStages(const PerOutputWay<WayAlignment>& trims,
                                     const PerOutputWay<std::optional<double>>& crossovers,
                                     std::optional<PartsChoice> choice) {
    PerOutputWay<WayStages> stages{};
    // Decided across all ways first: one nonzero level puts a level stage on every way, including
    // ways left at 0 dB.
    const bool levels = std::any_of(trims.begin(), trims.end(),
                                    [](const WayAlignment& a) { return a.levelDb != 0.0; });
    for (const WayRow& row : WayTable) {
        const std::size_t w = indexOf(row.way);
        std::vector<Stage>& way = stages[w].stages;
        const WayAlignment& a = trims[w];
        if (levels) {
            way.emplace_back(levelStage(a.levelDb, choice));
        }
        // No delay stages at zero delay or without a crossover value; the delay goes from
        // microseconds to seconds here.
        if (a.delayMicroseconds > 0.0 && crossovers[w]) {
            way.emplace_back(delayStages(a.delayMicroseconds / units::MicrosecondsPerSecond,
                                         *crossovers[w], choice));
        }
    }
    return stages;
}

std::size_t stageOpAmps(const PerOutputWay<WayStages>& stages) {
    std::size_t count = 0;
    for (const WayStages& way : stages) {
        // Each circuit counts as one op-amp.
        count += way.circuits().size();
    }
    return count;
}

bool anyLevelStage(const PerOutputWay<WayStages>& stages) {
    return std::any_of(stages.begin(), stages.end(),
                       [](const WayStages& way) { return way.find<LevelStage>() != nullptr; });
}

} // namespace crossover
