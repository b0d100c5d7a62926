// Run with QT_SCALE_FACTOR at 1.25, 1.5 or 1.75: on a screen of fractional density the schematic
// window draws its picture at that density, not a blurred resample of the 1x or 2x picture.
#include "assets/draw/schematic.h"
#include "ui/schematic/schematic_window.h"
#include "window_test_fixture.h"

#include <QPixmap>
#include <cmath>

class FractionalScreenTest : public QObject {
    Q_OBJECT

    // The picture's pixels at each ratio: 400 by 494 times the ratio, rounded up.
    static QSize expectedPixels(qreal ratio) {
        struct Row {
            qreal ratio;
            QSize pixels;
        };
        for (const Row& row :
             {Row{1.25, {500, 618}}, Row{1.5, {600, 741}}, Row{1.75, {700, 865}}}) {
            if (row.ratio == ratio) {
                return row.pixels;
            }
        }
        return {};
    }

  private slots:
    void theSchematicIsDrawnAtTheScreensRatio() {
        const qreal ratio = qApp->devicePixelRatio();
        const QSize pixels = expectedPixels(ratio);
        QVERIFY2(pixels.isValid(), "run with QT_SCALE_FACTOR set to 1.25, 1.5 or 1.75");

        pellix::SchematicWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(401, 495));

        const QPixmap& picture = window.picture();
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.size(), pixels);

        // Pixel for pixel the drawing at this ratio: a resample of another drawing would differ
        // along every line and every glyph.
        QImage drawn =
            pellix::draw::drawSchematic(ratio).picture.convertToFormat(QImage::Format_RGB32);
        drawn.setDevicePixelRatio(ratio);
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(QRect(QPoint(0, 0), pixels)), drawn);
        // The teal strip past the picture's right edge.
        QCOMPARE(shown.pixel(shown.width() - 1, pixels.height() / 2), qRgb(0, 128, 128));
    }
};

PELLIX_UI_TEST_MAIN(FractionalScreenTest)
#include "fractional_screen_test.moc"
