/*
 * Chooses part values for each way's output stages: a level stage whose resistor ratio gives the
 * way's level, and a chain of first-order all-pass stages whose group delay holds the way's delay
 * up to its highest crossover. outputStages drives it, deciding once whether any level differs
 * from 0 dB, then asking levelStage and, where a way has a positive delay and a crossover,
 * delayStages. With a parts choice, both pick from standard values listed by valuesWithin and
 * paired by nearestPair; without one, they return the 10 k reference and an exact partner.
 */
#include "calc/output_stages.h"

#include "calc/response/s_domain.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <vector>

namespace crossover {
namespace {

constexpr double MicrosecondsPerSecond = 1e6;

// Every value of a series within a range, ascending.
std::vector<double> valuesWithin(Series series, const PartRange& range) {
    std::vector<double> values;
    // The exponent runs from the decade of the lowest value up to the last power of ten not above
    // the highest; for 1 k to 100 k that is 3, 4 and 5, and the range check drops values such as
    // 120 k.
    for (int exponent = static_cast<int>(std::floor(std::log10(range.lowest)));
         std::pow(10.0, exponent) <= range.highest; ++exponent) {
        for (const double digits : seriesValues(series)) {
            // The series' digits times a power of ten, rebuilt through the nearest standard value
            // so that it reads exactly as the bill of materials prints it.
            const double value =
                nearestStandardValue(digits * std::pow(10.0, exponent), series)->value;
            // Testing the value nudged both ways lets a value that rounding puts a hair outside a
            // range end still count.
            if (range.holds(value * (1.0 + 1e-12)) || range.holds(value * (1.0 - 1e-12))) {
                values.push_back(value);
            }
        }
    }
    return values;
}

// The pair (first, second) of the two ascending lists whose combination is nearest the target, by
// the distance `distance` gives, the first nearest the reference among equals. For each first the
// distance grows either side of the second `ideal` names, so only the two seconds around it are
// weighed.
template <class Ideal, class Distance>
std::pair<double, double> nearestPair(const std::vector<double>& firsts,
                                      const std::vector<double>& seconds, const Ideal& ideal,
                                      const Distance& distance) {
    // Both lists must be non-empty, since their fronts seed the result.
    std::pair<double, double> best{firsts.front(), seconds.front()};
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestReference = std::numeric_limits<double>::infinity();
    // Distances closer than this are the same: rounding alone sets them apart.
    constexpr double SameDistance = 1e-12;
    for (const double first : firsts) {
        // The distance of the first value from 10 k on a log scale, so 5 k and 20 k rank equally
        // as tie-breakers.
        const double reference = std::abs(std::log(first / StageReferenceOhms));
        const auto above = std::lower_bound(seconds.begin(), seconds.end(), ideal(first));
        // lower_bound finds the first second at or above the ideal; together with the one before
        // it, that makes at most two candidates, and only one at either end of the list.
        const auto from = above == seconds.begin() ? above : std::prev(above);
        const auto to = above == seconds.end() ? above : std::next(above);
        for (auto second = from; second != to; ++second) {
            const double d = distance(first, *second);
            // A pair wins if it is clearly nearer, or if it is as near within rounding and its
            // first value lies closer to 10 k.
            if (d < bestDistance - SameDistance ||
                (d <= bestDistance + SameDistance && reference < bestReference)) {
                best = {first, *second};
                bestDistance = d;
                bestReference = reference;
            }
        }
    }
    return best;
}

double amplitude(double levelDb) {
    return std::pow(10.0, levelDb / (2.0 * sdomain::DecibelsPerBel));
}

} // namespace

double LevelStage::levelDb() const {
    return 2.0 * sdomain::DecibelsPerBel * std::log10(rf / rg);
}

double allPassDelay(std::size_t count, double timeConstant, double frequency) {
    const double turn = 2.0 * std::numbers::pi * frequency * timeConstant;
    // Each stage's delay is 2τ at low frequencies and falls as the frequency rises; with τ = delay
    // / (2N), N stages hold the whole delay at DC.
    return static_cast<double>(count) * 2.0 * timeConstant / (1.0 + turn * turn);
}

double DelayStages::delayAt(double frequency) const {
    return allPassDelay(count, timeConstant(), frequency);
}

LevelStage levelStage(double levelDb, std::optional<PartsChoice> choice) {
    if (!choice) {
        // Rg is the 10 k reference and Rf is the exact ratio times it.
        return {StageReferenceOhms, StageReferenceOhms * amplitude(levelDb)};
    }
    const std::vector<double> values =
        valuesWithin(seriesFor(Passive::Resistor, *choice), StageResistorRange);
    const double target = amplitude(levelDb);
    const auto [rg, rf] = nearestPair(
        values, values, [target](double g) { return g * target; },
        [target](double g, double f) { return std::abs(std::log(f / g / target)); });
    return {rg, rf};
}

std::size_t allPassCount(double delaySeconds, double frequency) {
    // Example: a 100 µs delay at 2 kHz. One stage (τ = 50 µs) holds 71.7 µs, below 90 µs; two
    // stages (τ = 25 µs) hold 91.0 µs, so the result is 2.
    for (std::size_t count = 1; count < MostAllPassStages; ++count) {
        const double timeConstant = delaySeconds / (2.0 * static_cast<double>(count));
        if (allPassDelay(count, timeConstant, frequency) >= HeldDelayShare * delaySeconds) {
            return count;
        }
    }
    // The fourth stage is returned without being tested.
    return MostAllPassStages;
}

DelayStages delayStages(double delaySeconds, double frequency, std::optional<PartsChoice> choice) {
    const std::size_t count = allPassCount(delaySeconds, frequency);
    const double ideal = delaySeconds / (2.0 * static_cast<double>(count));
    if (!choice) {
        return {count, StageReferenceOhms, ideal / StageReferenceOhms};
    }
    const auto [r, c] = nearestPair(
        valuesWithin(seriesFor(Passive::Resistor, *choice), StageResistorRange),
        valuesWithin(seriesFor(Passive::Capacitor, *choice), StageCapacitorRange),
        [ideal](double rr) { return ideal / rr; },
        [ideal](double rr, double cc) { return std::abs(std::log(rr * cc / ideal)); });
    return {count, r, c};
}

std::optional<double> highestCrossover(const FilterParts& parts, Way way) {
    std::optional<double> highest;
    for (const SectionId id : WayTable[indexOf(way)].sections()) {
        if (const auto& section = parts.section(id)) {
            // The first section that has parts seeds the maximum through value_or.
            highest = std::max(highest.value_or(0.0), section->frequency);
        }
    }
    return highest;
}

PerOutputWay<WayStages> outputStages(const FilterParts& parts, std::optional<PartsChoice> choice) {
    PerOutputWay<WayStages> stages{};
    const auto& alignment = parts.outputs.alignment;
    // One level other than 0 dB gives every way a level stage, including ways at 0 dB.
    const bool levels = std::any_of(alignment.begin(), alignment.end(),
                                    [](const WayAlignment& a) { return a.levelDb != 0.0; });
    for (const WayRow& row : WayTable) {
        WayStages& way = stages[indexOf(row.way)];
        const WayAlignment& a = alignment[indexOf(row.way)];
        if (levels) {
            way.level = levelStage(a.levelDb, choice);
        }
        const std::optional<double> crossover = highestCrossover(parts, row.way);
        // Without a positive delay or a crossover, the way keeps no delay stages, and its
        // delaySeconds and crossoverFrequency stay zero.
        if (a.delayMicroseconds > 0.0 && crossover) {
            way.delaySeconds = a.delayMicroseconds / MicrosecondsPerSecond;
            way.crossoverFrequency = *crossover;
            way.delay = delayStages(way.delaySeconds, *crossover, choice);
        }
    }
    return stages;
}

} // namespace crossover
