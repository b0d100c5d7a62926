// Measured drivers: reading a 100,000-line frequency-response file, and the acoustic response's
// update after a trim changes with three 1,000-point drivers loaded (both part sets' curves, the
// band through the drivers and the region's figures), which must fit in a frame: without output
// stages, and with a level stage on every way and two all-pass stages on the High way.
#include "calc/drivers/driver_curve.h"
#include "calc/drivers/frd_reader.h"
#include "calc/export/design_file.h"
#include "calc/filter/circuit.h"
#include "calc/filter/live_design.h"
#include "calc/response/acoustic_figures.h"
#include "calc/response/curves.h"
#include "calc/response/tolerance_band.h"
#include "calc/stages/way_stages.h"
#include "tests/calc/driver_models.h"
#include "tests/calc/filter_design_fixture.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr std::size_t LongFileLines = 100'000;
constexpr std::size_t DriverPoints = 1000;

void loadLongFile(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "pellix-bench-driver.frd";
    {
        std::ofstream file(path, std::ios::binary);
        file << pellix_test::frdText(pellix_test::Midrange,
                                     pellix_test::logSpaced(10.0, 40e3, LongFileLines));
    }
    for (auto _ : state) {
        auto response = crossover::loadResponse(path);
        benchmark::DoNotOptimize(response);
    }
    std::filesystem::remove(path);
}

BENCHMARK(loadLongFile)->Unit(benchmark::kMillisecond);

// The High way 58 µs late: two all-pass stages at its 3 kHz crossover.
constexpr double AlignedDelayMicroseconds = 58.0;

void acousticUpdate(benchmark::State& state, bool stages) {
    const auto designs = pellix_test::filterDesign(pellix_test::RealisticTexts).sections;
    crossover::WayOutputs outputs;
    outputs.acoustic = true;
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    const auto frequencies = pellix_test::logSpaced(10.0, 40e3, DriverPoints);
    for (std::size_t w = 0; w < models.size(); ++w) {
        outputs.drivers[w] = std::make_shared<const crossover::DriverCurve>(
            models[w]->response(frequencies, true, "driver.frd"), false);
    }
    if (stages) {
        outputs.alignment[0].delayMicroseconds = AlignedDelayMicroseconds;
    }
    // A trim changed: the High level between two values, both 0 dB and -1 dB without stages,
    // -4 dB and -3 dB with them.
    const std::array levels = stages ? std::array{-4.0, -3.0} : std::array{0.0, -1.0};
    std::size_t turn = 0;
    for (auto _ : state) {
        outputs.alignment[0].levelDb = levels[turn++ % levels.size()];
        // The filter built once for every view, the Drivers tab's lines among them.
        auto built = crossover::filterParts(designs, crossover::PartSet::Fine, outputs);
        const auto& chosen = built;
        auto ideal = crossover::filterParts(designs, crossover::PartSet::Ideal, outputs);
        const auto curves = crossover::responseCurves(chosen);
        auto idealCurves = crossover::responseCurves(ideal);
        const auto region = crossover::crossoverRegion(chosen);
        auto band = crossover::toleranceBand(chosen, *region);
        auto figures = crossover::regionFigures(chosen, *curves.way(crossover::Way::Sum), *region);
        benchmark::DoNotOptimize(built);
        benchmark::DoNotOptimize(idealCurves);
        benchmark::DoNotOptimize(band);
        benchmark::DoNotOptimize(figures);
    }
}

BENCHMARK_CAPTURE(acousticUpdate, withoutStages, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(acousticUpdate, withStages, true)->Unit(benchmark::kMillisecond);

// Choosing every way's stages with fine parts: three level stages and two all-pass stages, their
// values sought among the series' pairs.
void chooseOutputStages(benchmark::State& state) {
    crossover::PerOutputWay<crossover::WayAlignment> trims{};
    trims[0] = {-4.0, AlignedDelayMicroseconds, 0.0, false};
    trims[2] = {2.0, 0.0, 0.0, false};
    const crossover::PerOutputWay<std::optional<double>> crossovers{3000.0, 3000.0, 300.0};
    for (auto _ : state) {
        auto stages = crossover::outputStages(trims, crossovers, crossover::PartsChoice::Fine);
        benchmark::DoNotOptimize(stages);
    }
}

BENCHMARK(chooseOutputStages)->Unit(benchmark::kMicrosecond);

// Loading a driver without phase computes its minimum phase once.
void minimumPhaseOfADriver(benchmark::State& state) {
    const auto response = pellix_test::Midrange.response(
        pellix_test::logSpaced(10.0, 40e3, DriverPoints), false, "driver.frd");
    for (auto _ : state) {
        crossover::DriverCurve curve(response, true);
        benchmark::DoNotOptimize(curve);
    }
}

BENCHMARK(minimumPhaseOfADriver)->Unit(benchmark::kMillisecond);

// Opening a design file with three 1,000-point drivers: reading it, replaying its boxes, and the
// drivers' curves (the first with its minimum phase) that the windows then draw from.
void openDesignWithThreeDrivers(benchmark::State& state) {
    crossover::DesignDocument document;
    for (std::size_t i = 0; i < crossover::SectionCount; ++i) {
        document.sections[i] = {std::string(pellix_test::RealisticTexts[i].component),
                                std::string(pellix_test::RealisticTexts[i].frequency),
                                crossover::LiveDesign::Edit::Frequency};
    }
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    const auto frequencies = pellix_test::logSpaced(10.0, 40e3, DriverPoints);
    for (std::size_t w = 0; w < models.size(); ++w) {
        document.drivers[w] = {models[w]->response(frequencies, true, "driver.frd"), w == 0};
    }
    const std::string text = crossover::designText(document);
    for (auto _ : state) {
        const auto read = crossover::readDesign("design.pellix", text);
        crossover::LiveDesign design;
        for (const auto& edit : crossover::replayEdits(read->sections)) {
            if (edit.component) {
                design.componentEdited(edit.section, edit.text, ".");
            } else {
                design.frequencyEdited(edit.section, edit.text, ".");
            }
        }
        for (const auto& driver : read->drivers) {
            crossover::DriverCurve curve(*driver.response, driver.minimumPhase);
            benchmark::DoNotOptimize(curve);
        }
        benchmark::DoNotOptimize(design);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(openDesignWithThreeDrivers)->Unit(benchmark::kMillisecond);

// The longest file read (10 MB holds some 700,000 points): its minimum phase at load stays well
// within a second.
constexpr std::size_t LongestFilePoints = 700'000;
void minimumPhaseOfTheLongestFile(benchmark::State& state) {
    const auto response = pellix_test::Midrange.response(
        pellix_test::logSpaced(crossover::LowestMeasuredFrequency,
                               crossover::HighestMeasuredFrequency, LongestFilePoints),
        false, "long.frd");
    for (auto _ : state) {
        crossover::DriverCurve curve(response, true);
        benchmark::DoNotOptimize(curve);
    }
}

BENCHMARK(minimumPhaseOfTheLongestFile)->Unit(benchmark::kMillisecond);

} // namespace
