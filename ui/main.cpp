#include "ui/look/appearance.h"
#include "ui/main_window/main_window.h"
#include "ui/model/design_files.h"
#include "ui/platform/back_buffer.h"
#include "ui/platform/command_line.h"
#include "ui/platform/no_display.h"
#include "ui/platform/parallel_start.h"
#include "ui/platform/termination_signals.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // The command line is read before anything else: --help needs no display.
    const auto command = pellix::parseCommandLine(pellix::argumentsOf(argc, argv));
    switch (command.action) {
    case pellix::CommandLine::Action::Help:
        print(stdout, pellix::helpText());
        return 0;
    case pellix::CommandLine::Action::Version:
        print(stdout, pellix::versionText());
        return 0;
    case pellix::CommandLine::Action::Usage:
        print(stderr, pellix::usageLine());
        return pellix::UsageStatus;
    case pellix::CommandLine::Action::Run:
        break;
    }
    pellix::NoDisplayGuard displayGuard;
    pellix::ParallelStart parallelStart;
    QApplication application(argc, argv);
    displayGuard.opened();
    pellix::configureApplication(application);
    pellix::MainWindow window;
    // A logout or a kill keeps an unsaved design as the recovery copy the next start offers.
    pellix::TerminationSignals termination;
    QObject::connect(&termination, &pellix::TerminationSignals::arrived, &window,
                     &pellix::MainWindow::endBySignal);
    window.show();
    pellix::prepareBackBuffer(window);
    // Once the empty window is up: a design a program that ended left behind is offered, then a
    // file from the command line is opened; one that cannot be opened leaves the window so, with
    // the reason.
    QTimer::singleShot(0, &window, [&window, &command] {
        window.designFiles().offerRecovery();
        if (command.file) {
            window.designFiles().openPath(*command.file);
        }
    });
    const int status = QApplication::exec();
    parallelStart.finish();
    return status;
}
