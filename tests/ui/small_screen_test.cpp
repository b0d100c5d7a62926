// Run with QT_SCALE_FACTOR and PELLIX_TEST_SCREEN ("1366x768", in device pixels): every window
// opens within the screen's available area. A window whose controls cannot shrink that far
// scrolls them, and Tab brings each control it walks to into sight; one that fits keeps its
// controls as they are, and the schematic, which paints itself, its picture.
#include "ui/build_window/build_window.h"
#include "ui/main_window/main_form_layout.h"
#include "ui/main_window/main_window.h"
#include "ui/platform/screen_fit.h"
#include "window_test_fixture.h"

#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

namespace {

QSize screenFromEnvironment() {
    const QRegularExpression size(QStringLiteral(R"(^(\d+)x(\d+)$)"));
    const auto match = size.match(qEnvironmentVariable("PELLIX_TEST_SCREEN"));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

// What of the window shows its controls: the scroll area's viewport where they scroll.
QRect shownArea(QWidget& window) {
    const auto* scroll = window.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (scroll == nullptr) {
        return window.rect();
    }
    const auto* viewport = scroll->viewport();
    return {viewport->mapTo(&window, QPoint(0, 0)), viewport->size()};
}

} // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    // The window's frame lies within the available area; where it scrolls, Tab walks every control
    // into sight, each wholly where it fits in the shown area.
    static void fitsAndWalksIntoSight(QWidget& shown) {
        const QRect available = shown.screen()->availableGeometry();
        QVERIFY2(available.contains(shown.frameGeometry()),
                 qPrintable(QStringLiteral("%1: %2x%3 at %4,%5 on %6x%7")
                                .arg(shown.objectName())
                                .arg(shown.frameGeometry().width())
                                .arg(shown.frameGeometry().height())
                                .arg(shown.frameGeometry().x())
                                .arg(shown.frameGeometry().y())
                                .arg(available.width())
                                .arg(available.height())));
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first != nullptr && first->window() == &shown);
        const QRect area = shownArea(shown);
        QWidget* focused = first;
        constexpr int MostStops = 100;
        for (int stop = 0; stop < MostStops; ++stop) {
            const QRect place(focused->mapTo(&shown, QPoint(0, 0)), focused->size());
            const bool fits = place.width() <= area.width() && place.height() <= area.height();
            QVERIFY2(
                fits ? area.contains(place) : area.intersects(place),
                qPrintable(focused->objectName() + QLatin1Char(' ') + focused->accessibleName()));
            QTest::keyClick(focused, Qt::Key_Tab);
            focused = QApplication::focusWidget();
            if (focused == first) {
                break;
            }
        }
    }

    static void activate(QWidget& shown) {
        QApplication::setActiveWindow(&shown);
        QVERIFY(QTest::qWaitForWindowActive(&shown));
    }

  private slots:
    void init() { window = pellix::testing::openMainWindow(); }
    void cleanup() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theMainWindow() {
        const QSize room = window->screen()->availableGeometry().size();
        const QSize client = pellix::layout::ClientSize;
        const bool fits = client.width() <= room.width() && client.height() <= room.height();
        QCOMPARE(pellix::scrollsContent(*window), !fits);
        if (fits) {
            QCOMPARE(window->size(), client); // as it always was
        }
        fitsAndWalksIntoSight(*window);
    }

    void theBuildWindow() {
        window->showBuild();
        auto* build = window->buildWindow();
        QVERIFY(QTest::qWaitForWindowExposed(build));
        activate(*build);
        fitsAndWalksIntoSight(*build);
        // The summary under the plots can be brought into sight.
        auto* summary = pellix::testing::childNamed<QWidget>(*build, "summary");
        if (auto* scroll = build->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
            scroll != nullptr) {
            scroll->ensureWidgetVisible(summary);
        }
        QVERIFY(shownArea(*build).contains(
            QRect(summary->mapTo(build, QPoint(0, 0)), summary->size())));
    }

    // The schematic paints its picture itself: it has nothing to scroll, and shows the whole
    // picture wherever it fits, from the area's corner where it does not.
    void theSchematicWindow() {
        window->showSchematic();
        auto* schematic = window->schematicWindow();
        QVERIFY(QTest::qWaitForWindowExposed(schematic));
        QVERIFY(!pellix::scrollsContent(*schematic));
        const QRect available = schematic->screen()->availableGeometry();
        const QRect frame = schematic->frameGeometry();
        if (frame.height() <= available.height()) {
            QVERIFY(available.contains(frame));
        } else {
            QCOMPARE(frame.top(), available.top());
        }
        const QImage picture = schematic->picture().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = schematic->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(QRect(QPoint(0, 0), picture.size())), picture);
    }
};

int main(int argc, char* argv[]) {
    const QSize screen = screenFromEnvironment();
    if (!screen.isValid()) {
        qCritical("set PELLIX_TEST_SCREEN to the screen's size, 1366x768 for one");
        return 1;
    }
    return pellix::testing::runUiTestOnScreen<SmallScreenTest>(argc, argv, screen);
}

#include "small_screen_test.moc"
