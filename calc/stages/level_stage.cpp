/*
 * Builds a way's inverting level stage. levelStage turns the asked level into a resistor ratio and
 * picks Rg and Rf, exactly or from a series. LevelStage gives the single op-amp circuit, its
 * drawing and its line, and levelDb recovers the level the chosen parts actually give.
 */
#include "calc/stages/level_stage.h"

#include "calc/s_domain.h"
#include "calc/stages/stage_lines.h"
#include "calc/stages/stage_values.h"

#include <cmath>

namespace crossover {
namespace {

double amplitude(double levelDb) {
    // Voltage ratio from dB: 10^(dB / 20); for example, −4 dB gives about 0.631.
    return std::pow(10.0, levelDb / (2.0 * sdomain::DecibelsPerBel));
}

// -Rf / Rg from the values of Rg and Rf.
sdomain::Rational levelTransfer(std::span<const double> values) {
    // values[0] is Rg and values[1] is Rf, in circuits() order; the result is a constant with no s
    // terms.
    return {{-values[1] / values[0], 0.0, 0.0}, {1.0, 0.0, 0.0, 0.0}};
}

} // namespace

double LevelStage::levelDb() const {
    // The inverse of amplitude on Rf / Rg; the gain's minus sign is left out, since inversion is
    // not a level.
    return 2.0 * sdomain::DecibelsPerBel * std::log10(rf / rg);
}

std::vector<OpAmpCircuit> LevelStage::circuits() const {
    using Place = StageNode::Place;
    const StageNode input{Place::Input, {}};
    const StageNode output{Place::Output, {}};
    const StageNode minus{Place::Own, "_gn"};
    // Parts are numbered 0 because a way has one level stage, so references read "RgH" and "RfH".
    // The plus input sits at ground and the draws start at 0.
    return {OpAmpCircuit{"level stage, inverting",
                         "_g",
                         {StagePart{"Rg", 0, Passive::Resistor, rg, input, minus},
                          StagePart{"Rf", 0, Passive::Resistor, rf, output, minus}},
                         StageNode{Place::Ground, {}},
                         minus,
                         levelTransfer,
                         0,
                         0}};
}

std::string LevelStage::line(char /*wayLetter*/, std::string_view decimalSeparator) const {
    return levelStageLine(askedDb, *this, decimalSeparator);
}

std::optional<std::string> LevelStage::check(const WayRow& /*way*/,
                                             std::string_view /*decimalSeparator*/) const {
    return std::nullopt;
}

StageDrawing LevelStage::drawing(char wayLetter, std::string_view decimalSeparator) const {
    // The drawing stands for one stage, its captions in circuits() order: Rg, then Rf.
    StageDrawing drawn{StageFigure::Level, {}, 1};
    const std::vector<OpAmpCircuit> stages = circuits();
    for (const StagePart& part : stages.front().parts) {
        drawn.captions.push_back(stagePartCaption(part, wayLetter, 1, decimalSeparator));
    }
    return drawn;
}

LevelStage levelStage(double levelDb, std::optional<PartsChoice> choice) {
    if (!choice) {
        // Rf is the reference times the ratio, e.g. −4 dB gives 10 kΩ · 0.631 ≈ 6.31 kΩ.
        return {StageReferenceOhms, StageReferenceOhms * amplitude(levelDb), levelDb};
    }
    const std::vector<double> values =
        valuesWithin(seriesFor(Passive::Resistor, *choice), StageResistorRange);
    const double target = amplitude(levelDb);
    // Both resistors come from the same list. For each Rg the ideal Rf is Rg · target, and ties go
    // to the Rg nearest 10 k.
    const auto [rg, rf] = nearestPair(
        values, values, StageReferenceOhms, [target](double g) { return g * target; },
        [target](double g, double f) { return std::abs(std::log(f / g / target)); });
    return {rg, rf, levelDb};
}

} // namespace crossover
