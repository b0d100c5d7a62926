#include "appearance.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    std::jthread fontconfig = pellix::startFontconfig();
    QApplication application(argc, argv);
    pellix::configureApplication(application);
    fontconfig.join();
    pellix::MainWindow window;
    window.show();
    return QApplication::exec();
}
