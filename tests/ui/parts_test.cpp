// The window's notes on buying the parts: the value labels' tooltips, the echo labels' section
// notes, the copy menu and the parts list on the clipboard.
#include "assets/draw/schematic.h"
#include "calc/filter/circuit.h"
#include "ui/main_window/main_window.h"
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
#include <array>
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
    // A realistic design, one section at a time: C1 = 10 nF at 3000 Hz (HighPass), R1 = 10 kΩ at
    // 3000 Hz (Mid-LowPass), C2 = 47 nF at 300 Hz (Mid-HighPass), R2 = 10 kΩ at 300 Hz (LowPass).
    void typeSection(crossover::SectionId id) const {
        static constexpr std::array<std::array<const char*, 4>, crossover::SectionCount> Typed{{
            {"Texte1", "10", "Texte5", "3000"},
            {"Texte3", "10", "Texte6", "3000"},
            {"Texte2", "47", "Texte7", "300"},
            {"Texte4", "10", "Texte8", "300"},
        }};
        const auto& row = Typed[crossover::indexOf(id)];
        type(row[0], QString::fromLatin1(row[1]));
        type(row[2], QString::fromLatin1(row[3]));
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
        return pellix::testing::menuAction(*menu, text);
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

    // The E24 pair after the series lines, before the doubled part's exact way.
    void valueTooltips_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ra1, a unit resistor")
            << "Etiquette6"
            << "Ra1 = 3751.3179 \u03a9\nE96: 3.74 k\u03a9 (-0.30 %)\nE24: 3.9 k\u03a9 (+3.96 %)\n"
               "E24 pair: 3 k\u03a9 + 750 \u03a9 in series = 3.750 k\u03a9 (-0.04 %)";
        QTest::newRow("Rd1, a doubled resistor")
            << "Etiquette12"
            << "Rd1 = 7502.6357 \u03a9\nE96: 7.5 k\u03a9 (-0.04 %)\nE24: 7.5 k\u03a9 (-0.04 %)\n"
               "E24 pair: 6.2 k\u03a9 + 1.3 k\u03a9 in series = 7.500 k\u03a9 (-0.04 %)\n"
               "Exact: two Rc1 in series, which keeps Q at 0.707 in any series";
        // The smaller part of the pair takes a prefix of its own.
        QTest::newRow("Cb1, a unit capacitor")
            << "Etiquette33"
            << "Cb1 = 3.751318 nF\nE24: 3.9 nF (+3.96 %)\nE12: 3.9 nF (+3.96 %)\n"
               "E24 pair: 3 nF + 750 pF in parallel = 3.750 nF (-0.04 %)";
        QTest::newRow("Ca1, a doubled capacitor")
            << "Etiquette32"
            << "Ca1 = 7.502636 nF\nE24: 7.5 nF (-0.04 %)\nE12: 8.2 nF (+9.29 %)\n"
               "E24 pair: 6.2 nF + 1.3 nF in parallel = 7.500 nF (-0.04 %)\n"
               "Exact: two Cb1 in parallel, which keeps Q at 0.707 in any series";
    }
    void valueTooltips() {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        typeSection(crossover::SectionId::HighPass);
        typeSection(crossover::SectionId::MidLowPass);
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

    // The HighPass section alone: its feed through Rs, its as-built figures (Rs included) and the
    // best C1, whatever C1 is typed.
    void theEchoNoteShowsTheSectionAsBuilt() {
        typeSection(crossover::SectionId::HighPass);
        const QString note = QStringLiteral(
            "C1 = 10 nF\nE24: 10 nF (0.00 %)\nE12: 10 nF (0.00 %)\n"
            "The 150 \u03a9 feed moves the ideal -6 dB point to 3.03 kHz (+1.02 %).\n"
            "E96 resistors: -6 dB at 3.03 kHz (+1.05 %), f0 3.01 kHz, Q 0.708, "
            "within 0.20 dB of ideal\n"
            "E24 resistors: -6 dB at 3.03 kHz (+1.11 %), f0 2.94 kHz, Q 0.693, "
            "within 0.66 dB of ideal\n"
            "Best C1 from 4.7 to 10 nF: 5.1 nF with fine parts (within 0.10 dB), "
            "6.8 nF with coarse parts (within 0.22 dB)");
        QCOMPARE(tip("Etiquette5"), note);

        // Another C1 changes the section, not the best C1 for its frequency; another frequency
        // changes that too, and the first one brings it back.
        const QString best =
            QStringLiteral("\nBest C1 from 4.7 to 10 nF: 5.1 nF with fine parts (within 0.10 dB), "
                           "6.8 nF with coarse parts (within 0.22 dB)");
        type("Texte1", QStringLiteral("6.8"));
        type("Texte5", QStringLiteral("3000"));
        QVERIFY(tip("Etiquette5").contains(QStringLiteral("within 0.17 dB of ideal\n")));
        QVERIFY(tip("Etiquette5").endsWith(best));
        type("Texte5", QStringLiteral("300"));
        QVERIFY(tip("Etiquette5").contains(QStringLiteral("\nBest C1 from 4.7 to 10 nF: ")));
        QVERIFY(!tip("Etiquette5").endsWith(best));
        type("Texte5", QStringLiteral("3000"));
        QVERIFY(tip("Etiquette5").endsWith(best));

        // A low-pass section names its capacitors, and has no feed.
        typeSection(crossover::SectionId::MidLowPass);
        const QString lowPass = tip("Etiquette31");
        QVERIFY(!lowPass.contains(QStringLiteral("feed")));
        QVERIFY(lowPass.contains(QStringLiteral("\nE24 capacitors: -6 dB at 2.88 kHz (-3.85 %)")));
        QVERIFY(lowPass.contains(
            QStringLiteral("\nBest R1 from 4.7 to 10 k\u03a9: 4.99 k\u03a9 with fine parts "
                           "(within 0.08 dB), 4.7 k\u03a9 with coarse parts (within 0.60 dB)")));
    }

    // Which sections are typed, and what the echo notes end with: the whole filter's sum when
    // every section has results, else the pair's sum for a pair with results, and nothing for a
    // section whose partner has none. Typed one after the other, so a note written before its
    // last section was typed shows that the binding writes every echo note again.
    void theNotesEndWithTheSums_data() {
        QTest::addColumn<QList<crossover::SectionId>>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("ending");
        using crossover::SectionId;
        const QString pair = QStringLiteral(
            "Best R1 from 4.7 to 10 k\u03a9: 4.99 k\u03a9 with fine parts (within "
            "0.08 dB), 4.7 k\u03a9 with coarse parts (within 0.60 dB)\n"
            "Pair sum with fine parts: 0.00 dB at 20.0 Hz, -0.43 dB at 2.80 kHz\n"
            "Pair sum with coarse parts: +0.10 dB at 1.35 kHz, -0.59 dB at 3.78 kHz");
        const QString whole =
            QStringLiteral("\nSum with fine parts: 0.00 dB at 20.0 Hz, -0.51 dB at 2.65 kHz\n"
                           "Sum with coarse parts: +0.10 dB at 134 Hz, -0.58 dB at 3.75 kHz");
        QTest::newRow("upper pair, Mid-LowPass")
            << QList{SectionId::HighPass, SectionId::MidLowPass} << "Etiquette31" << pair;
        QTest::newRow("upper pair and Mid-HighPass, Mid-HighPass")
            << QList{SectionId::HighPass, SectionId::MidLowPass, SectionId::MidHighPass}
            << "Etiquette36"
            << "Best C2 from 4.7 to 10 nF: 9.1 nF with fine parts (within 0.01 dB), 6.8 nF with "
               "coarse parts (within 0.20 dB)";
        QTest::newRow("every section, HighPass")
            << QList{SectionId::HighPass, SectionId::MidLowPass, SectionId::MidHighPass,
                     SectionId::LowPass}
            << "Etiquette5"
            << "6.8 nF with coarse parts (within 0.22 dB)" + whole;
        QTest::newRow("every section, LowPass")
            << QList{SectionId::LowPass, SectionId::MidHighPass, SectionId::MidLowPass,
                     SectionId::HighPass}
            << "Etiquette41"
            << "4.7 k\u03a9 with coarse parts (within 0.60 dB)" + whole;
    }
    void theNotesEndWithTheSums() {
        QFETCH(QList<crossover::SectionId>, typed);
        QFETCH(QString, label);
        QFETCH(QString, ending);
        for (const auto id : typed) {
            typeSection(id);
        }
        QVERIFY2(tip(qPrintable(label)).endsWith(ending), qPrintable(tip(qPrintable(label))));
    }

    // A section that loses its results takes the whole filter's sum with it from every note.
    void theSumsFollowEverySection() {
        for (const auto& row : crossover::SectionTable) {
            typeSection(row.id);
        }
        QVERIFY(tip("Etiquette5").contains(QStringLiteral("\nSum with fine parts: ")));
        type("Texte8", QStringLiteral("0"));
        QVERIFY(!tip("Etiquette5").contains(QStringLiteral("\nSum with")));
        QVERIFY(tip("Etiquette5").contains(QStringLiteral("\nPair sum with fine parts: ")));
        QVERIFY(!tip("Etiquette36").contains(QStringLiteral("sum with")));
    }

    void notesUseTheLocalesSeparator() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        type("Texte1", QStringLiteral("10"));
        type("Texte5", QStringLiteral("3000"));
        QCOMPARE(
            tip("Etiquette6"),
            QStringLiteral("Ra1 = 3751,3179 \u03a9\nE96: 3,74 k\u03a9 (-0,30 %)\n"
                           "E24: 3,9 k\u03a9 (+3,96 %)\n"
                           "E24 pair: 3 k\u03a9 + 750 \u03a9 in series = 3,750 k\u03a9 (-0,04 %)"));
        const QString echo = tip("Etiquette5");
        QVERIFY(echo.contains(
            QStringLiteral("feed moves the ideal -6 dB point to 3,03 kHz (+1,02 %).\n")));
        QVERIFY(echo.contains(QStringLiteral("f0 3,01 kHz, Q 0,708, within 0,20 dB of ideal")));
        QVERIFY(echo.contains(QStringLiteral("from 4,7 to 10 nF: 5,1 nF with fine parts")));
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
        typeSection(crossover::SectionId::MidHighPass);
        typeSection(crossover::SectionId::LowPass);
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

    // While a section has no results the list would lack its parts and still look whole: it is
    // not copied, and the user is told which sections and what to do.
    void anIncompleteListIsNotCopied() {
        for (const auto& section : crossover::SectionTable) {
            typeSection(section.id);
        }
        type("Texte1", QStringLiteral("6.8")); // HighPass waits for its frequency again
        QString refused;
        pellix::Dialogs dialogs = pellix::desktopDialogs();
        dialogs.report = [&refused](QWidget*, const QString&, const QString& message) {
            refused = message;
        };
        window->setDialogs(dialogs);
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        QTest::keyClick(control<QLineEdit>("Texte3"), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        QCOMPARE(refused,
                 QStringLiteral("HighPass has no results: type its frequency again to list its "
                                "parts."));

        type("Texte5", QStringLiteral("3000"));
        refused.clear();
        QTest::keyClick(control<QLineEdit>("Texte3"), Qt::Key_C,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(refused.isEmpty());
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Ra1, Rc1")));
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
