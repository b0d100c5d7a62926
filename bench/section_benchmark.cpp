// How long one keystroke's worth of calculation takes: one FrequencyEdited from the box texts
// to the five captions.
#include "calc/section_calculator.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void typicalUpdate(benchmark::State& state, crossover::SectionId section, std::string component,
                   std::string frequency) {
    for (auto _ : state) {
        auto captions = crossover::frequencyEdited(section, component, frequency, ".");
        benchmark::DoNotOptimize(captions);
    }
}

BENCHMARK_CAPTURE(typicalUpdate, HighPass, crossover::SectionId::HighPass, "10", "500");
BENCHMARK_CAPTURE(typicalUpdate, LowPass, crossover::SectionId::LowPass, "4.7", "2500");
BENCHMARK_CAPTURE(typicalUpdate, FailedTest, crossover::SectionId::MidLowPass, "", "250");

void longText(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string digits = "10." + std::string(length - 3, '1');
    const std::string letters = "500" + std::string(length - 3, 'x');
    for (auto _ : state) {
        auto captions =
            crossover::frequencyEdited(crossover::SectionId::HighPass, digits, letters, ".");
        benchmark::DoNotOptimize(captions);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(longText)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity();

} // namespace
