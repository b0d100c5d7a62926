#include "appearance.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    pellix::configureApplication(application);
    pellix::MainWindow window;
    window.show();
    return QApplication::exec();
}
