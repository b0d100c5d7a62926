// How fast the schematic window opens, on Qt's offscreen platform: construction, show and the
// first paint, which the window's first event delivery makes. The device pixel ratio is fixed
// before the application starts, by QT_SCALE_FACTOR; schematic_ratios.sh runs this at 1, 1.5
// and 2.
#include "qt_benchmark.h"
#include "ui/schematic/schematic_window.h"

#include <QApplication>
#include <QPixmapCache>
#include <benchmark/benchmark.h>

namespace {

// Counts its paints, to show that each opening painted the window.
class CountedWindow : public pellix::SchematicWindow {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        pellix::SchematicWindow::paintEvent(event);
    }
};

void report(benchmark::State& state, int paints) {
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
    state.SetLabel(QStringLiteral("ratio %1").arg(qApp->devicePixelRatio()).toStdString());
}

int openWindow() {
    CountedWindow window;
    window.show();
    QCoreApplication::processEvents();
    return window.paints;
}

// The first opening at a ratio draws the circuit.
void openSchematic(benchmark::State& state) {
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QPixmapCache::clear();
        state.ResumeTiming();
        paints += openWindow();
    }
    report(state, paints);
}
BENCHMARK(openSchematic)->Unit(benchmark::kMillisecond);

// Opening it again reuses that drawing.
void reopenSchematic(benchmark::State& state) {
    int paints = 0;
    for (auto _ : state) {
        paints += openWindow();
    }
    report(state, paints);
}
BENCHMARK(reopenSchematic)->Unit(benchmark::kMillisecond);

// So does a repaint of an open window.
void repaintSchematic(benchmark::State& state) {
    CountedWindow window;
    window.show();
    QCoreApplication::processEvents();
    const int opening = window.paints;
    for (auto _ : state) {
        window.repaint();
    }
    report(state, window.paints - opening);
}
BENCHMARK(repaintSchematic)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    return pellix::bench::runQtBenchmarks(argc, argv);
}
