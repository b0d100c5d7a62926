// How the main window holds up: one typed character, and a one-megabyte paste, each from the key
// press to the repainted window, on Qt's offscreen platform; and the Build window following the
// keystrokes, and opening. A keystroke includes the tooltips
// with the standard parts and, once the pair's other section has results too, the summed pair.
#include "qt_benchmark.h"
#include "ui/build_window/build_window.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Window {
    pellix::MainWindow window;
    QLineEdit* component = box("Texte1");
    QLineEdit* frequency = box("Texte5");

    // The HighPass section alone, or all four.
    explicit Window(bool everySection = false) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            qFatal("the main window was never shown");
        }
        component->setText(QStringLiteral("10"));
        frequency->setText(QStringLiteral("50"));
        if (everySection) {
            for (const char* name : {"Texte2", "Texte3", "Texte4"}) {
                box(name)->setText(QStringLiteral("4.7"));
            }
            for (const char* name : {"Texte6", "Texte7", "Texte8"}) {
                box(name)->setText(QStringLiteral("500"));
            }
        }
    }
    QLineEdit* box(const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name)); }
};

void typeAndDelete(benchmark::State& state) {
    Window w(state.range(0) != 0);
    for (auto _ : state) {
        QTest::keyClick(w.frequency, '0');
        w.window.repaint();
        QTest::keyClick(w.frequency, Qt::Key_Backspace);
        w.window.repaint();
    }
    state.SetItemsProcessed(2 * state.iterations()); // keystrokes
}
BENCHMARK(typeAndDelete)->ArgName("every_section")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void pasteText(benchmark::State& state) {
    Window w;
    const auto length = static_cast<qsizetype>(state.range(0));
    QApplication::clipboard()->setText(QStringLiteral("500.") +
                                       QString(length - 4, QLatin1Char('1')));
    qsizetype kept = 0;
    for (auto _ : state) {
        QTest::keyClick(w.frequency, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.frequency, Qt::Key_V, Qt::ControlModifier);
        w.window.repaint();
        state.PauseTiming();
        kept = w.frequency->text().size();
        w.frequency->setText(QStringLiteral("50"));
        state.ResumeTiming();
    }
    state.counters["characters_kept"] = static_cast<double>(kept);
}
BENCHMARK(pasteText)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// With the Build window open: the keystroke as the main window shows it (the Build window waits
// for the next turn of the event loop), and the keystroke until the Build window has recomputed
// its curves, band and parts list and repainted.
void typeWithBuildOpen(benchmark::State& state) {
    const bool untilBuildRepainted = state.range(0) != 0;
    Window w(true);
    w.window.showBuild();
    auto* build = w.window.buildWindow();
    if (!QTest::qWaitForWindowExposed(build)) {
        qFatal("the Build window was never shown");
    }
    const auto follow = [&] {
        w.window.repaint();
        if (untilBuildRepainted) {
            QCoreApplication::processEvents();
            build->repaint();
        }
    };
    for (auto _ : state) {
        QTest::keyClick(w.frequency, '0');
        follow();
        QTest::keyClick(w.frequency, Qt::Key_Backspace);
        follow();
    }
    state.SetItemsProcessed(2 * state.iterations()); // keystrokes
}
BENCHMARK(typeWithBuildOpen)
    ->ArgName("until_build_repainted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Open Build with every section computed: from the command to the painted window, and closed
// again outside the timing.
void openBuild(benchmark::State& state) {
    Window w(true);
    for (auto _ : state) {
        w.window.showBuild();
        auto* build = w.window.buildWindow();
        if (!QTest::qWaitForWindowExposed(build)) {
            qFatal("the Build window was never shown");
        }
        build->repaint();
        state.PauseTiming();
        build->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(openBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    return pellix::bench::runQtBenchmarks(argc, argv);
}
