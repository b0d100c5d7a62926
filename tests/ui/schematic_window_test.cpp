/*
 * Drives the schematic window through the main window's Command2 button and checks its whole life.
 * No schematic exists before the first click. A click creates one top-level window named Diag1
 * that shows the picture unscaled at a fixed place, and further clicks reuse it. Closing it
 * deletes it, and the next click builds a fresh one at the same place with the same picture. Each
 * test function gets a fresh main window from init, and cleanup destroys it, flushes deferred
 * deletes and requires that no Diag1 window remains. Tooltip checks send QHelpEvents at part
 * centres taken from drawSchematic(1), and the exit check runs the real event loop under a
 * watchdog.
 */
#include "assets/draw/schematic.h"
#include "assets/resources.h"
#include "ui/main_window/main_window.h"
#include "ui/schematic/schematic_window.h"
#include "window_test_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolTip>
#include <algorithm>
#include <memory>

// Owns the main window under test; the slots reach the schematic through its pointer and also
// count schematic windows among all top-level widgets.
class SchematicWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    // Searches all of the window's descendants by object name and returns null when no child has
    // that name.
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Clicks Command2, which opens the schematic or leaves an open one in place;
    // window->schematicWindow() is read right after the click in the tests.
    void openSchematic() const { QTest::mouseClick(button("Command2"), Qt::LeftButton); }

    // Finds schematics by object name among top-level widgets rather than through the main
    // window's pointer, so a window the main window no longer points to is still counted.
    static QList<QWidget*> schematicWindows() {
        QList<QWidget*> found;
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("Diag1")) {
                found << widget;
            }
        }
        return found;
    }

  private slots:
    // Runs before every test function and every data row, so no state carries over from one test
    // to the next.
    void init() { window = pellix::testing::openMainWindow(); }
    void cleanup() {
        window.reset();
        // Runs after the main window is destroyed, so any schematic deleted with deleteLater is
        // really gone before the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A schematic left alive after its owner is destroyed fails whichever test left it.
        QVERIFY(schematicWindows().isEmpty());
    }

    void absentUntilTheFirstClick() {
        QVERIFY(schematicWindows().isEmpty());
        // Both views agree: there is no Diag1 window and no pointer until Command2 is clicked.
        QVERIFY(window->schematicWindow() == nullptr);
    }

    void theWindowShowsThePictureUnscaled() {
        openSchematic();
        auto* schematic = window->schematicWindow();
        QVERIFY(schematic != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(schematic));
        QCOMPARE(schematic->windowTitle(), QStringLiteral("Schematic"));
        // 401 by 495 is the 400 by 494 picture plus one pixel each way, as the teal strip checks
        // below confirm.
        QCOMPARE(schematic->size(), QSize(401, 495));
        QCOMPARE(schematic->pos(), QPoint(123, 40));
        QVERIFY(schematic->isWindow());
        // The window has no child widgets, so it paints the picture itself.
        QVERIFY(schematic->findChildren<QWidget*>().isEmpty());

        // Both images are converted to RGB32 so that the comparison does not fail on a format
        // difference between the grab and the loaded resource.
        const QImage shown = schematic->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(QString::fromLatin1(pellix::assets::schematic))
                                   .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(400, 494));
        // The grab's top-left 400 by 494 must equal the picture pixel for pixel: drawn 1:1, with
        // no scaling and no offset.
        QCOMPARE(shown.copy(0, 0, 400, 494), picture);
        // A one-pixel strip of the teal background along the right and bottom edges.
        const QRgb teal = qRgb(0, 128, 128);
        // Column 400 is the first past the picture and is checked down all 495 rows; row 494 is
        // checked across all 401 columns, so the corner pixel 400,494 is checked twice.
        for (int y = 0; y < 495; ++y) {
            QCOMPARE(shown.pixel(400, y), teal);
        }
        for (int x = 0; x < 401; ++x) {
            QCOMPARE(shown.pixel(x, 494), teal);
        }
    }

    void twoClicksLeaveOneWindow() {
        openSchematic();
        auto* first = window->schematicWindow();
        openSchematic();
        // The second click must not create another window; the pointer stays the same and the
        // first window stays visible.
        QCOMPARE(window->schematicWindow(), first);
        QCOMPARE(schematicWindows().size(), 1);
        QVERIFY(first->isVisible());
    }

    void closingThenClickingOpensItAfresh() {
        openSchematic();
        // QPointer nulls itself when the window is deleted, which is how the deletion caused by
        // close() is observed.
        QPointer<pellix::SchematicWindow> first = window->schematicWindow();
        const QPoint place = first->pos();
        // The picture is copied to an image before closing so it can be compared once the window
        // is gone.
        const QImage picture = first->picture().toImage();
        first->close();
        // Close schedules deletion; flushing DeferredDelete is needed before the QPointer can be
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QVERIFY(window->schematicWindow() == nullptr);
        QVERIFY(window->isVisible());

        openSchematic();
        auto* second = window->schematicWindow();
        QVERIFY(second != nullptr);
        QVERIFY(second->isVisible());
        // The fresh window comes back at the first window's place with an identical picture, and
        // it is the only one.
        QCOMPARE(second->pos(), place);
        QCOMPARE(second->picture().toImage(), picture);
        QCOMPARE(schematicWindows().size(), 1);
    }

    // The pointer at rest on a part shows what the window's owner says of it, or the part's name
    // when the owner says nothing; on blank paper the tooltip goes away.
    void partToolTips_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("tip");
        QTest::newRow("from the owner")
            << QStringLiteral("Ra1") << true << QStringLiteral("tip for Ra1");
        QTest::newRow("the name alone") << QStringLiteral("C1") << false << QStringLiteral("C1");
        QTest::newRow("the buffer's input resistor")
            << QStringLiteral("Rin") << false << QStringLiteral("Rin");
        QTest::newRow("the buffer's feedback resistor")
            << QStringLiteral("Rf") << false << QStringLiteral("Rf");
        QTest::newRow("the buffer's feedback capacitor")
            << QStringLiteral("Cf") << false << QStringLiteral("Cf");
        QTest::newRow("the High branch's feed")
            << QStringLiteral("Rs") << false << QStringLiteral("Rs");
    }
    void partToolTips() {
        QFETCH(QString, part);
        QFETCH(bool, withSource);
        QFETCH(QString, tip);
        // A standalone window with no owner callback unless the row installs one, so without a
        // source the part's own name is the tip.
        pellix::SchematicWindow schematic;
        if (withSource) {
            schematic.setPartToolTip(
                [](const QString& name) { return QStringLiteral("tip for ") + name; });
        }
        schematic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&schematic));

        // Part areas from drawSchematic at ratio 1 serve as window coordinates; the event's local
        // point is the area's centre and its global point that centre mapped to the screen.
        const auto parts = pellix::draw::drawSchematic(1).parts;
        const auto found = std::find_if(parts.begin(), parts.end(),
                                        [&part](const auto& p) { return p.name == part; });
        QVERIFY(found != parts.end());
        QHelpEvent onPart(QEvent::ToolTip, found->area.center(),
                          schematic.mapToGlobal(found->area.center()));
        // sendEvent delivers the event synchronously, so the tooltip's visibility and text can be
        // read right away.
        QApplication::sendEvent(&schematic, &onPart);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);

        const QPoint blank(2, 2);
        QHelpEvent onPaper(QEvent::ToolTip, blank, schematic.mapToGlobal(blank));
        QApplication::sendEvent(&schematic, &onPaper);
        // Over blank paper the window leaves the event unaccepted; QTRY_VERIFY polls because the
        // tooltip need not hide at once.
        QVERIFY(!onPaper.isAccepted());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The buffer's parts have no value label; the schematic opened from the main window names
    // each with its value, wherever the screen's ratio puts the pointer (run at 1 and at 2).
    void bufferPartsNamedWithTheirValue_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("tip");
        QTest::newRow("Rin") << QStringLiteral("Rin") << QStringLiteral("Rin 100 k\u03a9");
        QTest::newRow("Rf") << QStringLiteral("Rf") << QStringLiteral("Rf 100 k\u03a9");
        QTest::newRow("Cf") << QStringLiteral("Cf") << QStringLiteral("Cf 3 pF");
        QTest::newRow("Rs") << QStringLiteral("Rs") << QStringLiteral("Rs 150 \u03a9");
    }
    void bufferPartsNamedWithTheirValue() {
        QFETCH(QString, part);
        QFETCH(QString, tip);
        openSchematic();
        auto* schematic = window->schematicWindow();
        QVERIFY(schematic != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(schematic));
        // The picture must carry the window's own device pixel ratio, so at ratio 2 it is drawn at
        // screen resolution while the ratio-1 part areas still locate the parts.
        QCOMPARE(schematic->picture().devicePixelRatio(), schematic->devicePixelRatioF());

        const auto parts = pellix::draw::drawSchematic(1).parts;
        const auto found = std::find_if(parts.begin(), parts.end(),
                                        [&part](const auto& p) { return p.name == part; });
        QVERIFY(found != parts.end());
        QHelpEvent onPart(QEvent::ToolTip, found->area.center(),
                          schematic->mapToGlobal(found->area.center()));
        QApplication::sendEvent(schematic, &onPart);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
    }

    // The open schematic must not stop the boxes from updating: typing into Texte1 and Texte5 must
    // still produce the expected text in Etiquette6.
    void typingStillUpdatesWhileItIsOpen() {
        openSchematic();
        auto* c1 = window->findChild<QLineEdit*>(QStringLiteral("Texte1"));
        auto* highPass = window->findChild<QLineEdit*>(QStringLiteral("Texte5"));
        QTest::keyClicks(c1, QStringLiteral("10"));
        QTest::keyClicks(highPass, QStringLiteral("500"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("Etiquette6"))->text(),
                 QStringLiteral("22507.908"));
        auto* schematic = window->schematicWindow();
        QVERIFY(schematic != nullptr);
        QVERIFY(schematic->isVisible());
    }

    void exitClosesBothAndEndsTheProgram() {
        openSchematic();
        QPointer<pellix::SchematicWindow> schematic = window->schematicWindow();
        QVERIFY(!schematic.isNull());
        // Counts aboutToQuit so that the check can require exactly one emission.
        QSignalSpy aboutToQuit(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
        // Click Exit from inside the running event loop; exec() must return at once.
        QTimer::singleShot(0, this,
                           [this] { QTest::mouseClick(button("Command1"), Qt::LeftButton); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        bool timedOut = false;
        connect(&watchdog, &QTimer::timeout, this, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        const int code = QApplication::exec();
        QVERIFY(!timedOut);
        // Success needs exit code 0, exactly one aboutToQuit and the main window hidden.
        QCOMPARE(code, 0);
        QCOMPARE(aboutToQuit.count(), 1);
        QVERIFY(!window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The schematic may already be deleted; if it survives the deferred deletes, it must at
        // least be hidden.
        if (const auto* stillThere = schematic.data(); stillThere != nullptr) {
            QVERIFY(!stillThere->isVisible());
        }
    }

    // Closing the main window, without destroying it, must delete the schematic once deferred
    // deletes run.
    void closingTheMainWindowTakesTheSchematicWithIt() {
        openSchematic();
        QPointer<pellix::SchematicWindow> schematic = window->schematicWindow();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(schematic.isNull());
    }
};

// Expands to a main that runs this class through runUiTest on the offscreen platform.
PELLIX_UI_TEST_MAIN(SchematicWindowTest)
#include "schematic_window_test.moc"
