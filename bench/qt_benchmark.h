// What the benchmarks of the windows share: a QApplication on Qt's offscreen platform, configured
// as the program configures it, around Google Benchmark's run.
#pragma once

#include "ui/look/appearance.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace pellix::bench {

inline int runQtBenchmarks(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    configureApplication(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace pellix::bench
