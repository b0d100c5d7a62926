#include "appearance.h"
#include "back_buffer.h"
#include "main_window.h"
#include "no_display.h"
#include "parallel_start.h"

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
