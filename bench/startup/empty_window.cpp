// The toolkit's floor: a Qt 6 Widgets program that shows one window as large as Pellix's main
// window and nothing else ("Empty Qt"). Given a text, it shows that text in one label ("Qt label"),
// which is the floor of a window that draws text: the font system starts up too.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(argc > 1 ? QStringLiteral("Qt label") : QStringLiteral("Empty Qt"));
    window.resize(595, 519);
    if (argc > 1) {
        new QLabel(QString::fromLocal8Bit(argv[1]), &window);
    }
    window.show();
    return QApplication::exec();
}
