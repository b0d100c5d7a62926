// How long one keystroke's worth of calculation takes: one FrequencyEdited from the box texts
// to the five captions, and the two-part values beside them.
#include "calc/section_calculator.h"
#include "calc/two_part_values.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each iteration recomputes the captions from the two box texts; the results go to DoNotOptimize
// so that the call is not dropped.
void typicalUpdate(benchmark::State& state, crossover::SectionId section, std::string component,
                   std::string frequency) {
    for (auto _ : state) {
        auto captions = crossover::frequencyEdited(section, component, frequency, ".");
        benchmark::DoNotOptimize(captions);
    }
}

BENCHMARK_CAPTURE(typicalUpdate, HighPass, crossover::SectionId::HighPass, "10", "500");
BENCHMARK_CAPTURE(typicalUpdate, LowPass, crossover::SectionId::LowPass, "4.7", "2500");
// The component box is empty here, so this times the path of a text with no component value.
BENCHMARK_CAPTURE(typicalUpdate, FailedTest, crossover::SectionId::MidLowPass, "", "250");

void longText(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    // Both texts are exactly `length` characters long: at 10,000, "10." is followed by 9,997 ones.
    // The range starts at 10,000, so `length - 3` never wraps.
    const std::string digits = "10." + std::string(length - 3, '1');
    const std::string letters = "500" + std::string(length - 3, 'x');
    for (auto _ : state) {
        auto captions =
            crossover::frequencyEdited(crossover::SectionId::HighPass, digits, letters, ".");
        benchmark::DoNotOptimize(captions);
    }
    state.SetComplexityN(state.range(0));
}

// Runs at 10,000, 100,000 and 1,000,000 characters; with SetComplexityN, Complexity() fits the
// time against the text length.
BENCHMARK(longText)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity();

// The pair of E24 parts closest to one ideal value, and to every value label's ideal of the
// realistic design at once, as one keystroke asks for them.
void twoPartValue(benchmark::State& state, double ideal) {
    for (auto _ : state) {
        auto pair = crossover::twoPartValue(ideal);
        benchmark::DoNotOptimize(pair);
    }
}

BENCHMARK_CAPTURE(twoPartValue, Ohms, 3751.3179);
BENCHMARK_CAPTURE(twoPartValue, Farads, 7.502636e-9);

void twoPartValuesOfEveryLabel(benchmark::State& state) {
    std::vector<double> ideals;
    // The ideals are gathered before the timed loop, so designSection's cost stays out of the
    // measurement.
    for (const auto& [section, component, frequency] :
         {std::tuple{crossover::SectionId::HighPass, "10", "3000"},
          std::tuple{crossover::SectionId::MidLowPass, "10", "3000"},
          std::tuple{crossover::SectionId::MidHighPass, "47", "300"},
          std::tuple{crossover::SectionId::LowPass, "10", "300"}}) {
        const auto design = crossover::designSection(section, component, frequency);
        // Skipping and returning before the loop reports the error instead of timing an incomplete
        // set of ideals.
        if (!design) {
            state.SkipWithError("a section has no design");
            return;
        }
        for (const auto& output : crossover::sectionOf(section).outputs) {
            ideals.push_back(static_cast<double>(
                output.value == crossover::OutputValue::Unit ? design->unit : design->doubled));
        }
    }
    for (auto _ : state) {
        for (const double ideal : ideals) {
            auto pair = crossover::twoPartValue(ideal);
            benchmark::DoNotOptimize(pair);
        }
    }
    // Counting one item per ideal makes the reported rate that of a single twoPartValue call.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ideals.size()));
}

BENCHMARK(twoPartValuesOfEveryLabel);

} // namespace
