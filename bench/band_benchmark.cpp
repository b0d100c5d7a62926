// The tolerance band alone, as the program asks for it: the same design again (a window
// repainted, a view switched), and one section changed on every call (a key typed into the High
// pass's frequency box), at 1,000 and at 10,000 builds; each also with the allocator in the state
// a long session leaves it, every free page handed back to the system before the call
// (malloc_trim), which is what made the scratch memory's page faults the band's largest cost.
// The heap the call takes beyond what it held before, at its peak, is reported as heap_peak, and
// what the thread keeps between calls as workspace; the band on each instruction set the
// processor has, with the stages of the longest delay on every way (the largest workspace); and
// the band's sampling error, its largest distance from a band of 100,000 builds.
#include "calc/filter/circuit.h"
#include "calc/response/tolerance_band.h"
#include "calc/stages/way_stages.h"
#include "tests/calc/filter_design_fixture.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>

namespace {

// Every byte the program holds from operator new, and the most it held since the last reset.
std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocated(void* block) {
    const std::size_t held = heldBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load();
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
}

// Two versions of the design: the High pass at 3 kHz, and at 3.1 kHz as a key makes it.
crossover::FilterParts designParts(bool changed) {
    pellix_test::DesignTexts texts = pellix_test::RealisticTexts;
    texts[crossover::indexOf(crossover::SectionId::HighPass)].frequency = changed ? "3100" : "3000";
    const auto designs = pellix_test::filterDesign(texts).sections;
    return crossover::filterParts(designs, crossover::PartSet::Fine);
}

benchmark::Counter bytesCounter(std::size_t bytes) {
    return {static_cast<double>(bytes), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024};
}

enum class Calls { Same, Typed };
enum class Allocator { Warm, Trimmed };

void band(benchmark::State& state, Calls calls, Allocator allocator) {
    const auto builds = static_cast<std::size_t>(state.range(0));
    const std::array parts{designParts(false), designParts(true)};
    std::size_t turn = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (allocator == Allocator::Trimmed) {
            malloc_trim(0);
        }
        const std::size_t before = heldBytes.load();
        peakBytes = before;
        state.ResumeTiming();
        auto result = crossover::toleranceBand(parts[calls == Calls::Typed ? turn++ % 2 : 0],
                                               crossover::AudibleRange, {builds, std::nullopt});
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        peak = std::max(peak, peakBytes.load() - before);
        result.reset();
        state.ResumeTiming();
    }
    state.counters["heap_peak"] = bytesCounter(peak);
    state.counters["workspace"] = bytesCounter(crossover::bandWorkspaceBytes());
}

constexpr int FewerBuilds = 1000;
constexpr int Builds = static_cast<int>(crossover::ToleranceBuilds);

BENCHMARK_CAPTURE(band, same, Calls::Same, Allocator::Warm)
    ->Arg(FewerBuilds)
    ->Arg(Builds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(band, typed, Calls::Typed, Allocator::Warm)
    ->Arg(FewerBuilds)
    ->Arg(Builds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(band, typedTrimmed, Calls::Typed, Allocator::Trimmed)
    ->Arg(FewerBuilds)
    ->Arg(Builds)
    ->Unit(benchmark::kMillisecond);

// Every way trimmed and delayed by 2 ms, which takes four all-pass stages each.
void withStagesEverywhere(benchmark::State& state) {
    auto parts = designParts(false);
    constexpr double LongestDelayMicroseconds = crossover::HighestDelayMicroseconds;
    parts.setOutputs({{crossover::WayAlignment{-4.0, LongestDelayMicroseconds},
                       crossover::WayAlignment{-1.0, LongestDelayMicroseconds},
                       crossover::WayAlignment{2.0, LongestDelayMicroseconds}}});
    for (auto _ : state) {
        auto result = crossover::toleranceBand(parts);
        benchmark::DoNotOptimize(result);
    }
    state.counters["workspace"] = bytesCounter(crossover::bandWorkspaceBytes());
}

BENCHMARK(withStagesEverywhere)->Unit(benchmark::kMillisecond);

void onEachInstructionSet(benchmark::State& state) {
    const auto arithmetic =
        crossover::band::availableArithmetic()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(crossover::band::arithmeticName(arithmetic)));
    const auto parts = designParts(false);
    for (auto _ : state) {
        auto result = crossover::toleranceBand(parts, crossover::AudibleRange,
                                               {crossover::ToleranceBuilds, arithmetic});
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(onEachInstructionSet)
    ->DenseRange(0, static_cast<int>(crossover::band::availableArithmetic().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// How far the band of a number of builds strays from one of 100,000, at its worst along the grid:
// a figure, not a time, measured once.
constexpr std::size_t ReferenceBuilds = 100'000;

void samplingError(benchmark::State& state) {
    const auto builds = static_cast<std::size_t>(state.range(0));
    const auto parts = designParts(false);
    const auto reference =
        crossover::toleranceBand(parts, crossover::AudibleRange, {ReferenceBuilds, std::nullopt});
    double largest = 0.0;
    for (auto _ : state) {
        const auto band =
            crossover::toleranceBand(parts, crossover::AudibleRange, {builds, std::nullopt});
        for (std::size_t i = 0; i < band->lowDb.size(); ++i) {
            largest = std::max({largest, std::abs(band->lowDb[i] - reference->lowDb[i]),
                                std::abs(band->highDb[i] - reference->highDb[i])});
        }
    }
    state.counters["largest_dB"] = largest;
}

BENCHMARK(samplingError)
    ->Arg(FewerBuilds)
    ->Arg(Builds)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    noteAllocated(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        heldBytes -= malloc_usable_size(block);
        std::free(block);
    }
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
