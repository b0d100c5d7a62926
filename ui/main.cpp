#include "ui/look/appearance.h"
#include "ui/main_window/main_window.h"
#include "ui/platform/back_buffer.h"
#include "ui/platform/no_display.h"
#include "ui/platform/parallel_start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    pellix::NoDisplayGuard displayGuard;
    pellix::ParallelStart parallelStart;
    QApplication application(argc, argv);
    displayGuard.opened();
    pellix::configureApplication(application);
    pellix::MainWindow window;
    window.show();
    pellix::prepareBackBuffer(window);
    const int status = QApplication::exec();
    parallelStart.finish();
    return status;
}
