// The window's notes on buying the parts: the value labels' tooltips, the echo labels' section
// notes, the copy menu and the parts list on the clipboard.
#include "assets/draw/schematic.h"
#include "main_window.h"
#include "window_test_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <algorithm>
#include <memory>

class PartsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    template <typename T = QWidget> T* control(const char* name) const {
        return pellix::testing::childNamed<T>(*window, name);
    }
    QString tip(const char* label) const { return control<QLabel>(label)->toolTip(); }
    void type(const char* box, const QString& text) const {
        auto* edit = control<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The HighPass and Mid-LowPass sections of the upper crossover, both at 500 Hz.
    void typeUpperCrossover() const {
        type("Texte1", QStringLiteral("10"));
        type("Texte5", QStringLiteral("500"));
        type("Texte3", QStringLiteral("10"));
        type("Texte6", QStringLiteral("500"));
    }
    // Right-clicks at a point of the window and hands back the menu that opened.
    QMenu* rightClick(QPoint at) const {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
        QApplication::sendEvent(window.get(), &event);
        auto* menu = window->findChild<QMenu*>();
        if (menu == nullptr) {
            qFatal("no menu opened");
        }
        return menu;
    }
    static QAction* action(QMenu* menu, const QString& text) {
        for (auto* candidate : menu->actions()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        qFatal("no menu entry %s", qPrintable(text));
    }
    QPoint centreOf(const char* label) const { return control(label)->geometry().center(); }

  private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        window = pellix::testing::openMainWindow();
    }
    void cleanup() {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    void valueTooltips_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ra1, a unit resistor")
            << "Etiquette6"
            << "Ra1 = 22507.908 \u03a9\nE96: 22.6 k\u03a9 (+0.41 %)\nE24: 22 k\u03a9 (-2.26 %)";
        QTest::newRow("Rd1, a doubled resistor")
            << "Etiquette12"
            << "Rd1 = 45015.816 \u03a9\nE96: 45.3 k\u03a9 (+0.63 %)\nE24: 47 k\u03a9 (+4.41 %)\n"
               "Exact: two Rc1 in series, which keeps Q at 0.707 in any series";
        QTest::newRow("Cb1, a unit capacitor")
            << "Etiquette33"
            << "Cb1 = 22.507908 nF\nE24: 22 nF (-2.26 %)\nE12: 22 nF (-2.26 %)";
        QTest::newRow("Ca1, a doubled capacitor")
            << "Etiquette32"
            << "Ca1 = 45.015816 nF\nE24: 47 nF (+4.41 %)\nE12: 47 nF (+4.41 %)\n"
               "Exact: two Cb1 in parallel, which keeps Q at 0.707 in any series";
    }
    void valueTooltips() {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        typeUpperCrossover();
        QCOMPARE(tip(qPrintable(label)), expected);
    }

    void blankAndZeroLabelsHaveNoTooltip() {
        QVERIFY(tip("Etiquette6").isEmpty());
        QVERIFY(tip("Etiquette5").isEmpty());
        typeUpperCrossover();
        QVERIFY(!tip("Etiquette6").isEmpty());
        // A new C1 zeroes the HighPass results, and their tooltips go with them in the same event.
        type("Texte1", QStringLiteral("4.7"));
        QCOMPARE(control<QLabel>("Etiquette6")->text(), QStringLiteral("."));
        QVERIFY(tip("Etiquette6").isEmpty());
        QCOMPARE(tip("Etiquette5"),
                 QStringLiteral("C1 = 4.7 nF\nE24: 4.7 nF (0.00 %)\nE12: 4.7 nF (0.00 %)"));
        // A failed test shows zero on the echo too.
        type("Texte5", QStringLiteral("0"));
        QVERIFY(tip("Etiquette5").isEmpty());
    }

    void theEchoNoteShowsTheSectionAsBuilt() {
        type("Texte1", QStringLiteral("10"));
        type("Texte5", QStringLiteral("500"));
        const QString alone =
            QStringLiteral("C1 = 10 nF\nE24: 10 nF (0.00 %)\nE12: 10 nF (0.00 %)\n"
                           "E96 resistors: f0 497.41 Hz, Q 0.708, -6 dB at 496.86 Hz, -5.91 dB "
                           "at 500 Hz\n"
                           "E24 resistors: f0 494.95 Hz, Q 0.731, -6 dB at 479.41 Hz, -5.27 dB "
                           "at 500 Hz");
        QCOMPARE(tip("Etiquette5"), alone);

        // With the pair's other section computed, both echo notes add the summed pair's peak.
        type("Texte3", QStringLiteral("10"));
        type("Texte6", QStringLiteral("500"));
        QCOMPARE(tip("Etiquette5"),
                 alone + QStringLiteral("\nE96 resistors with E24 capacitors: sum +0.35 dB at "
                                        "372 Hz\nE24 resistors with E12 capacitors: sum +0.57 dB "
                                        "at 495 Hz"));
        QCOMPARE(
            tip("Etiquette31"),
            QStringLiteral("R1 = 10000 \u03a9\nE96: 10 k\u03a9 (0.00 %)\nE24: 10 k\u03a9 (0.00 %)\n"
                           "E24 capacitors: f0 494.95 Hz, Q 0.731, -6 dB at 510.99 Hz, "
                           "-5.63 dB at 500 Hz\n"
                           "E12 capacitors: f0 494.95 Hz, Q 0.731, -6 dB at 510.99 Hz, "
                           "-5.63 dB at 500 Hz\n"
                           "E24 capacitors with E96 resistors: sum +0.35 dB at 372 Hz\n"
                           "E12 capacitors with E24 resistors: sum +0.57 dB at 495 Hz"));

        // A change of the partner alone changes the sum lines.
        type("Texte3", QStringLiteral("4.7"));
        QCOMPARE(tip("Etiquette5"), alone);
    }

    void notesUseTheLocalesSeparator() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        type("Texte1", QStringLiteral("10"));
        type("Texte5", QStringLiteral("500"));
        QCOMPARE(tip("Etiquette6"),
                 QStringLiteral("Ra1 = 22507,908 \u03a9\nE96: 22,6 k\u03a9 (+0,41 %)\n"
                                "E24: 22 k\u03a9 (-2,26 %)"));
    }

    void theSchematicAsksForTheSameNotes() {
        QCOMPARE(window->partToolTip(QStringLiteral("Ra1")), QStringLiteral("Ra1"));
        typeUpperCrossover();
        QCOMPARE(window->partToolTip(QStringLiteral("Ra1")), tip("Etiquette6"));
        QCOMPARE(window->partToolTip(QStringLiteral("C1")), tip("Etiquette5"));
        QCOMPARE(window->partToolTip(QStringLiteral("Cd2")), QStringLiteral("Cd2"));
    }

    // Hovering Rb1 in the schematic window tells what Rb1's value label tells.
    void theSchematicShowsTheNotes() {
        typeUpperCrossover();
        window->showSchematic();
        auto* schematic = window->schematicWindow();
        QVERIFY(schematic != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(schematic));
        const auto parts = pellix::draw::drawSchematic(1).parts;
        const auto rb1 = std::find_if(parts.begin(), parts.end(), [](const auto& part) {
            return part.name == QStringLiteral("Rb1");
        });
        QVERIFY(rb1 != parts.end());
        const QPoint at = rb1->area.center();
        QHelpEvent hover(QEvent::ToolTip, at, schematic->mapToGlobal(at));
        QApplication::sendEvent(schematic, &hover);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip("Etiquette7"));
    }

    void theCopyMenu() {
        // Nothing computed: nothing to copy from the background.
        auto* menu = rightClick(QPoint(4, 4));
        QVERIFY(!action(menu, QStringLiteral("Copy value"))->isEnabled());
        QVERIFY(!action(menu, QStringLiteral("Copy parts list"))->isEnabled());
        menu->hide();

        typeUpperCrossover();
        menu = rightClick(centreOf("Etiquette7"));
        QVERIFY(action(menu, QStringLiteral("Copy parts list"))->isEnabled());
        auto* copyValue = action(menu, QStringLiteral("Copy value"));
        QVERIFY(copyValue->isEnabled());
        copyValue->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("45015.816"));
        menu->hide();

        // A caption label is background: no value to copy.
        menu = rightClick(centreOf("Etiquette4"));
        QVERIFY(!action(menu, QStringLiteral("Copy value"))->isEnabled());
        QVERIFY(action(menu, QStringLiteral("Copy parts list"))->isEnabled());
        menu->hide();
    }

    // The bill of materials of the design typed, for the parts and channels chosen (fine parts
    // and two channels at first), as text and as a UTF-8 table.
    void thePartsList() {
        typeUpperCrossover();
        QApplication::clipboard()->clear();
        QTest::keyClick(control<QLineEdit>("Texte6"), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        const QStringList lines = copied->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.front(),
                 QStringLiteral("Qty\tValue\tUnit\tPart\tTolerance\tSeries\tReferences\tNote"));
        const QString ohm = QStringLiteral("\u03a9");
        QVERIFY(lines.contains(QStringLiteral("4\t22.6\tk%1\tresistor\t1 %\tE96\tRa1, Rc1\tmetal "
                                              "film")
                                   .arg(ohm)));
        QVERIFY(lines.contains(QStringLiteral("8\t10\tnF\tcapacitor\t5 %\tE24\tC1\tC0G")));
        QVERIFY(lines.contains(QStringLiteral("18\t\t\top-amp\t\t\t\tone per cell and one for the "
                                              "buffer")));
        QVERIFY(copied->hasHtml());
        const QString html = copied->html();
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("<tr><td>4</td><td>22.6</td><td>k") + ohm +
                              QStringLiteral("</td>")));
    }

    void nothingToCopyBeforeAnythingIsTyped() {
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        QTest::keyClick(control<QLineEdit>("Texte1"), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
    }
};

PELLIX_UI_TEST_MAIN(PartsTest)
#include "parts_test.moc"
