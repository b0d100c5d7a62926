// Measured drivers: reading a 100,000-line frequency-response file, and the acoustic response's
// update after a trim changes with three 1,000-point drivers loaded (both part sets' curves, the
// band through the drivers and the region's figures), which must fit in a frame.
#include "calc/circuit.h"
#include "calc/drivers/driver_curve.h"
#include "calc/drivers/frd_reader.h"
#include "calc/export/design_file.h"
#include "calc/live_design.h"
#include "calc/response/acoustic_figures.h"
#include "calc/response/curves.h"
#include "calc/response/tolerance_band.h"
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

void acousticUpdate(benchmark::State& state) {
    const auto designs = pellix_test::filterDesign(pellix_test::RealisticTexts).sections;
    crossover::WayOutputs outputs;
    outputs.acoustic = true;
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    const auto frequencies = pellix_test::logSpaced(10.0, 40e3, DriverPoints);
    for (std::size_t w = 0; w < models.size(); ++w) {
        outputs.drivers[w] = std::make_shared<const crossover::DriverCurve>(
            models[w]->response(frequencies, true, "driver.frd"), false);
    }
    double level = 0.0;
    for (auto _ : state) {
        // A trim changed.
        level = level == 0.0 ? -1.0 : 0.0;
        outputs.alignment[0].levelDb = level;
        auto chosen = crossover::filterParts(designs, crossover::PartSet::Fine);
        auto ideal = crossover::filterParts(designs, crossover::PartSet::Ideal);
        chosen.outputs = outputs;
        ideal.outputs = outputs;
        const auto curves = crossover::responseCurves(chosen);
        auto idealCurves = crossover::responseCurves(ideal);
        const auto region = crossover::crossoverRegion(chosen);
        auto band = crossover::toleranceBand(chosen, crossover::PartsChoice::Fine, *region);
        auto figures = crossover::regionFigures(chosen, *curves.way(crossover::Way::Sum), *region);
        benchmark::DoNotOptimize(idealCurves);
        benchmark::DoNotOptimize(band);
        benchmark::DoNotOptimize(figures);
    }
}

BENCHMARK(acousticUpdate)->Unit(benchmark::kMillisecond);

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
