#include "appearance.h"
#include "main_window.h"
#include "no_display.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    pellix::NoDisplayGuard displayGuard;
    std::jthread fontconfig = pellix::startFontconfig();
    QApplication application(argc, argv);
    displayGuard.opened();
    pellix::configureApplication(application);
    fontconfig.join();
    pellix::MainWindow window;
    window.show();
    return QApplication::exec();
}
