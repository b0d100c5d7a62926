// Run with QT_SCALE_FACTOR=2: on a screen of twice the density the schematic window shows the
// double-resolution drawing at the same 400 by 494 size, not the small picture blown up.
#include "assets/resources.h"
#include "ui/schematic/schematic_window.h"
#include "window_test_fixture.h"

class DenseScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void theSchematicUsesTheDoubleResolutionDrawing() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        pellix::SchematicWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(401, 495));

        const QPixmap& picture = window.picture();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), QSize(800, 988));
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(400, 494));

        const QImage dense(QStringLiteral(":/pellix/schematic/schematic@2x.png"));
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(802, 990));
        QCOMPARE(shown.copy(0, 0, 800, 988), dense.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(shown.pixel(801, 400), qRgb(0, 128, 128));
    }
};

PELLIX_UI_TEST_MAIN(DenseScreenTest)
#include "dense_screen_test.moc"
