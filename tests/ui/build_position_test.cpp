// The Build window opens within the screen's available area at a scale of 1.5 on a 1920 by 1080
// screen, where its first size is taller than the screen; the plot gives up the height and the
// texts under it stay in the window.
#include "ui/build_window/build_window.h"
#include "ui/build_window/response_tab.h"
#include "ui/main_window/main_window.h"
#include "window_test_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace {

constexpr QSize PhysicalScreen{1920, 1080};

} // namespace

class BuildPositionTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowFitsTheScreen() {
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
        auto window = pellix::testing::openMainWindow();
        // C1 10 nF and R1 10 k at 3 kHz, C2 47 nF and R2 10 k at 300 Hz: a summary and a check.
        pellix::testing::typeRealisticDesign(*window);
        window->showBuild();
        auto* build = window->buildWindow();
        QVERIFY(QTest::qWaitForWindowExposed(build));
        build->refreshNow();
        QCoreApplication::processEvents();

        const QRect available = build->screen()->availableGeometry();
        QVERIFY2(available.contains(build->frameGeometry()),
                 qPrintable(QStringLiteral("%1 px high on %2")
                                .arg(build->frameGeometry().height() * 1.5)
                                .arg(available.height() * 1.5)));
        for (const char* name : {"summary", "checks"}) {
            const auto* label = pellix::testing::childNamed<QLabel>(*build, name);
            QVERIFY(label->isVisible());
            const QRect inWindow(label->mapTo(build, QPoint(0, 0)), label->size());
            QVERIFY2(build->rect().contains(inWindow), name);
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        }
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "1.5");
    return pellix::testing::runUiTestOnScreen<BuildPositionTest>(argc, argv, PhysicalScreen);
}

#include "build_position_test.moc"
