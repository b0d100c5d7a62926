// The schematic window keeps its fixed place unless its frame would leave the screen's available
// area, and then moves just enough. Run at scale 2 on a 1280 by 1024 screen, where the fixed
// place puts its bottom off the screen.
#include "ui/platform/screen_fit.h"
#include "ui/schematic/schematic_window.h"
#include "window_test_fixture.h"

#include <QScreen>

namespace {

constexpr QSize PhysicalScreen{1280, 1024};
constexpr QPoint FixedPlace{123, 40}; // 1845, 600 twips

} // namespace

class SchematicPositionTest : public QObject {
    Q_OBJECT

  private slots:
    void fittedPosition_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 640, 512);
        QTest::newRow("fits") << QRect(123, 40, 401, 400) << screen << QPoint(123, 40);
        QTest::newRow("touches the corner")
            << QRect(239, 17, 401, 495) << screen << QPoint(239, 17);
        QTest::newRow("bottom off") << QRect(123, 40, 401, 495) << screen << QPoint(123, 17);
        QTest::newRow("right off") << QRect(300, 40, 401, 400) << screen << QPoint(239, 40);
        QTest::newRow("taller than the area")
            << QRect(123, 40, 401, 600) << screen << QPoint(123, 0);
        // A panel along the top and the left: never above or left of the area's origin.
        QTest::newRow("area with an offset origin")
            << QRect(10, 10, 401, 495) << QRect(48, 32, 592, 480) << QPoint(48, 32);
        QTest::newRow("larger than an offset area")
            << QRect(123, 40, 700, 600) << QRect(48, 32, 592, 480) << QPoint(48, 32);
    }
    void fittedPosition() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(pellix::fittedPosition(frame, available), expected);
    }

    // At scale 2 the 1280 by 1024 screen is 640 by 512, and the window's fixed place puts its
    // bottom 23 pixels (46 on the screen) below it, more with the frame.
    void theWindowFitsTheScreen() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->geometry().size(), PhysicalScreen / 2);
        pellix::SchematicWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(screen->availableGeometry().contains(window.frameGeometry()));
        // Up just enough, and not across.
        QCOMPARE(window.frameGeometry().bottom(), screen->availableGeometry().bottom());
        QCOMPARE(window.pos().x(), FixedPlace.x());
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    return pellix::testing::runUiTestOnScreen<SchematicPositionTest>(argc, argv, PhysicalScreen);
}

#include "schematic_position_test.moc"
