// How long the response views take to refresh after an edit: the three part sets' curves with the
// tolerance band (the plots), the sum's extremes, and a section's tooltip figures with its best
// component.
#include "calc/filter/circuit.h"
#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/section_figures.h"
#include "calc/response/tolerance_band.h"
#include "calc/section_calculator.h"

#include <benchmark/benchmark.h>

namespace {

using crossover::PartsChoice;
using crossover::SectionId;

// 10 nF and 10 k at 3 kHz, 47 nF and 10 k at 300 Hz.
crossover::Designs realisticDesign() {
    crossover::Designs designs;
    designs[crossover::indexOf(SectionId::HighPass)] =
        crossover::designSection(SectionId::HighPass, "10", "3000");
    designs[crossover::indexOf(SectionId::MidLowPass)] =
        crossover::designSection(SectionId::MidLowPass, "10", "3000");
    designs[crossover::indexOf(SectionId::MidHighPass)] =
        crossover::designSection(SectionId::MidHighPass, "47", "300");
    designs[crossover::indexOf(SectionId::LowPass)] =
        crossover::designSection(SectionId::LowPass, "10", "300");
    return designs;
}

// Everything the plots show for one choice of parts: each part set's curves and the choice's
// band, from the designs on.
void curvesAndBand(benchmark::State& state, PartsChoice choice) {
    const auto designs = realisticDesign();
    for (auto _ : state) {
        for (const auto set : crossover::AllPartSets) {
            auto curves = crossover::responseCurves(crossover::filterParts(designs, set));
            benchmark::DoNotOptimize(curves);
        }
        auto band =
            crossover::toleranceBand(crossover::filterParts(designs, crossover::setOf(choice)));
        benchmark::DoNotOptimize(band);
    }
}

BENCHMARK_CAPTURE(curvesAndBand, Fine, PartsChoice::Fine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(curvesAndBand, Coarse, PartsChoice::Coarse)->Unit(benchmark::kMillisecond);

void sumExtremes(benchmark::State& state) {
    const auto parts = crossover::filterParts(realisticDesign(), crossover::PartSet::Coarse);
    for (auto _ : state) {
        auto extremes = crossover::sumExtremes(parts);
        benchmark::DoNotOptimize(extremes);
    }
}

BENCHMARK(sumExtremes)->Unit(benchmark::kMicrosecond);

void sectionFigures(benchmark::State& state, SectionId section) {
    const auto parts = crossover::filterParts(realisticDesign(), crossover::PartSet::Fine);
    for (auto _ : state) {
        auto figures = crossover::sectionFigures(*parts.section(section));
        benchmark::DoNotOptimize(figures);
    }
}

BENCHMARK_CAPTURE(sectionFigures, HighPass, SectionId::HighPass)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(sectionFigures, LowPass, SectionId::LowPass)->Unit(benchmark::kMicrosecond);

// E24 has eight capacitors from 4.7 to 10 (Fine), E96 thirty-four resistors.
void bestComponent(benchmark::State& state, SectionId section, PartsChoice choice) {
    for (auto _ : state) {
        auto best = crossover::bestComponent(section, 3000.0, choice);
        benchmark::DoNotOptimize(best);
    }
}

BENCHMARK_CAPTURE(bestComponent, HighPassFine, SectionId::HighPass, PartsChoice::Fine)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bestComponent, MidLowPassFine, SectionId::MidLowPass, PartsChoice::Fine)
    ->Unit(benchmark::kMicrosecond);

} // namespace
