/*
 * Builds a way's delay from first-order all-pass stages. allPassCount picks the fewest stages
 * whose ideal time constant still holds HeldDelayShare of the delay at the crossover. delayStages
 * then sets R and C, exact or from a series. DelayStages turns count, R, C and the pair into one
 * op-amp circuit per stage, plus its text line, its warning and its drawing. All stages share the
 * same parts, so one stage is drawn and captioned for all of them.
 */
#include "calc/stages/delay_stages.h"

#include "calc/stages/stage_lines.h"
#include "calc/stages/stage_values.h"

#include <numbers>

namespace crossover {
namespace {

// The parts of an all-pass stage in the order its circuit lists them.
enum AllPassPart : std::size_t { Rt, Ct, Rp, Rq };

// Reads the values by AllPassPart index, so they must arrive in the order circuits() lists the
// parts: Rt, Ct, Rp, Rq.
sdomain::Rational allPassTransfer(std::span<const double> values) {
    return allPassRational(values[Rt] * values[Ct], values[Rq] / values[Rp]);
}

} // namespace

double allPassDelay(std::size_t count, double timeConstant, double frequency) {
    // turn is ωτ, that is 2πfτ.
    const double turn = 2.0 * std::numbers::pi * frequency * timeConstant;
    // Each stage gives 2τ / (1 + (ωτ)²). At low frequencies this tends to 2τ, so N stages of τ =
    // delay / (2N) give the full delay there, and less as ωτ grows.
    return static_cast<double>(count) * 2.0 * timeConstant / (1.0 + turn * turn);
}

double DelayStages::delayAt(double frequency) const {
    return allPassDelay(count, timeConstant(), frequency);
}

sdomain::Rational allPassRational(double rc, double pairRatio) {
    // Coefficients run from the lowest power of s up: numerator 1 − (Rq/Rp)·rc·s, denominator 1 +
    // rc·s.
    return {{1.0, -pairRatio * rc, 0.0}, {1.0, rc, 0.0, 0.0}};
}

std::vector<OpAmpCircuit> DelayStages::circuits() const {
    using Place = StageNode::Place;
    std::vector<OpAmpCircuit> stages;
    // Each stage takes its number from 1 in its own node names ("_an1", "_ap1") and output suffix
    // ("_a1"), so the stages in series stay apart.
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t number = k + 1;
        const std::string n = std::to_string(number);
        const StageNode input{Place::Input, {}};
        const StageNode output{Place::Output, {}};
        const StageNode minus{Place::Own, "_an" + n};
        const StageNode plus{Place::Own, "_ap" + n};
        // firstDraw is k · PartsPerStage, so stage 2's tolerance draws begin at place 4, after
        // stage 1's four parts.
        stages.push_back(
            {"all-pass stage " + n,
             "_a" + n,
             {StagePart{"Rt", number, Passive::Resistor, r, input, plus},
              StagePart{"Ct", number, Passive::Capacitor, c, plus, StageNode{Place::Ground, {}}},
              StagePart{"Rp", number, Passive::Resistor, pair, input, minus},
              StagePart{"Rq", number, Passive::Resistor, pair, output, minus}},
             plus,
             minus,
             allPassTransfer,
             1,
             k * PartsPerStage});
    }
    return stages;
}

// The way letter goes unused because the line names values, not part references.
std::string DelayStages::line(char /*wayLetter*/, std::string_view decimalSeparator) const {
    return delayStageLine(*this, decimalSeparator);
}

std::optional<std::string> DelayStages::check(const WayRow& way,
                                              std::string_view decimalSeparator) const {
    return shortDelayLine(way.way, *this, decimalSeparator);
}

StageDrawing DelayStages::drawing(char wayLetter, std::string_view decimalSeparator) const {
    StageDrawing drawn{StageFigure::AllPass, {}, count};
    // With no stages there is no circuit whose parts could be captioned, so front() is not reached
    // on an empty list.
    if (count == 0) {
        return drawn;
    }
    // Only the first stage is read: every stage has the same r, c and pair, and passing count as
    // alike makes a caption cover all of them, e.g. "RtH1–2".
    const std::vector<OpAmpCircuit> stages = circuits();
    const auto& parts = stages.front().parts;
    // The drawing captions the pair first, then Rt and Ct.
    for (const std::size_t part : {Rp, Rq, Rt, Ct}) {
        drawn.captions.push_back(stagePartCaption(parts[part], wayLetter, count, decimalSeparator));
    }
    return drawn;
}

std::size_t allPassCount(double delaySeconds, double frequency) {
    // Example: 58 µs at 3 kHz. One stage (τ = 29 µs) gives about 44.7 µs, a 0.77 share. Two stages
    // (τ = 14.5 µs) give about 54.0 µs, a 0.93 share, so the count is 2. The loop never tests
    // MostAllPassStages itself.
    for (std::size_t count = 1; count < MostAllPassStages; ++count) {
        const double timeConstant = delaySeconds / (2.0 * static_cast<double>(count));
        if (allPassDelay(count, timeConstant, frequency) >= HeldDelayShare * delaySeconds) {
            return count;
        }
    }
    // If no smaller count holds the share, four is returned, and shortDelayLine can then report
    // the shortfall.
    return MostAllPassStages;
}

DelayStages delayStages(double delaySeconds, double frequency, std::optional<PartsChoice> choice) {
    const std::size_t count = allPassCount(delaySeconds, frequency);
    const double ideal = delaySeconds / (2.0 * static_cast<double>(count));
    if (!choice) {
        // Without a choice, R and the pair stay at the reference and C is exact, e.g. 14.5 µs / 10
        // kΩ = 1.45 nF.
        return {count,        StageReferenceOhms, ideal / StageReferenceOhms, StageReferenceOhms,
                delaySeconds, frequency};
    }
    // For each R, the ideal C is ideal / R. The distance |log(RC / ideal)| weighs a product 10 %
    // high and one 10 % low alike. The pair stays at the reference in both cases.
    const auto [r, c] = nearestPair(
        valuesWithin(seriesFor(Passive::Resistor, *choice), StageResistorRange),
        valuesWithin(seriesFor(Passive::Capacitor, *choice), StageCapacitorRange),
        StageReferenceOhms, [ideal](double rr) { return ideal / rr; },
        [ideal](double rr, double cc) { return std::abs(std::log(rr * cc / ideal)); });
    return {count, r, c, StageReferenceOhms, delaySeconds, frequency};
}

} // namespace crossover
