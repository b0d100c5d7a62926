// Keyboard habits: Return and Enter press buttons, Ctrl+Q quits from either window, Escape and
// Ctrl+W close the schematic, and every decimal key types the point the boxes read.
#include "ui/build_window/build_window.h"
#include "ui/build_window/drivers_tab.h"
#include "ui/main_window/main_window.h"
#include "window_test_fixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    template <typename T = QWidget> T* control(const char* name) const {
        return pellix::testing::childNamed<T>(*window, name);
    }

    pellix::SchematicWindow* openSchematic() const {
        window->showSchematic();
        auto* schematic = window->schematicWindow();
        QApplication::setActiveWindow(schematic);
        if (!QTest::qWaitForWindowActive(schematic)) {
            qFatal("the schematic window did not become active");
        }
        return schematic;
    }

    // Runs the event loop, does what is asked from inside it, and tells whether the program quit
    // on its own (exec() returning 0) rather than the watchdog stopping it.
    bool quitsFromTheEventLoop(const std::function<void()>& action) {
        return pellix::testing::quitsFromTheEventLoop(*window, action);
    }

  private slots:
    void init() { window = pellix::testing::openMainWindow(); }
    void cleanup() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(QLocale::c());
    }

    void returnPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void returnPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto* openButton = control<QPushButton>("Command2");
        openButton->setFocus();
        QSignalSpy clicked(openButton, &QPushButton::clicked);
        QTest::keyClick(openButton, Qt::Key(key), modifiers);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(window->schematicWindow() != nullptr);
        QVERIFY(window->schematicWindow()->isVisible());

        // Held down, the key presses the button once; with Ctrl it is not a press.
        window->schematicWindow()->close();
        window->activateWindow();
        openButton->setFocus();
        QTest::keyPress(openButton, Qt::Key(key), modifiers);
        QKeyEvent repeated(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(openButton, &repeated);
        QTest::keyRelease(openButton, Qt::Key(key), modifiers);
        QTest::keyClick(openButton, Qt::Key(key), modifiers | Qt::ControlModifier);
        QCOMPARE(clicked.count(), 2);
    }

    // The same in the Build window: Load…, Clear and Save as CSV… each ask or act once.
    void returnPressesTheBuildWindowsButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("questions"); // the file questions the press asks
        QTest::newRow("Load\u2026, Return")
            << "Load High driver response" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Clear, keypad Enter") << "Clear High driver response" << int(Qt::Key_Enter)
                                             << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0;
        QTest::newRow("Save as CSV\u2026, Return")
            << "saveCsv" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    }
    void returnPressesTheBuildWindowsButtons() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, questions);
        pellix::testing::typeRealisticDesign(*window);
        int asked = 0;
        const auto answer = [&asked](QWidget*, const pellix::FileQuestion&) {
            ++asked;
            return QString();
        };
        window->setDialogs({answer, answer,
                            [](QWidget*, const QString&) { return QMessageBox::Cancel; },
                            [](QWidget*, const QString&, const QString&, const QString&) {
                                return std::optional(false);
                            },
                            [](QWidget*, const QString&, const QString&) {}});
        window->showBuild();
        auto* build = window->buildWindow();
        QVERIFY(QTest::qWaitForWindowExposed(build));
        // Clear is enabled only with a driver loaded.
        QTemporaryDir folder;
        QFile driver(folder.filePath(QStringLiteral("tweeter.frd")));
        QVERIFY(driver.open(QIODevice::WriteOnly));
        for (int i = 0; i <= 10; ++i) {
            driver.write(QByteArray::number(1000 + 200 * i) + " 85 0\n");
        }
        driver.close();
        build->drivers().row(crossover::Way::High).load(driver.fileName());
        QPushButton* pressed = nullptr;
        for (auto* candidate : build->findChildren<QPushButton*>()) {
            if (candidate->accessibleName() == button || candidate->objectName() == button) {
                pressed = candidate;
            }
        }
        QVERIFY(pressed != nullptr);
        for (int tab = 0; tab < build->tabs().count(); ++tab) {
            if (build->tabs().widget(tab)->isAncestorOf(pressed)) {
                build->tabs().setCurrentIndex(tab);
            }
        }
        QSignalSpy clicked(pressed, &QPushButton::clicked);
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key(key), modifiers);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(asked, questions);
    }

    void returnOnExitEndsTheProgram() {
        auto* exitButton = control<QPushButton>("Command1");
        exitButton->setFocus();
        QVERIFY(
            quitsFromTheEventLoop([exitButton] { QTest::keyClick(exitButton, Qt::Key_Return); }));
    }

    void returnInABoxPressesNothing() {
        auto* c1 = control<QLineEdit>("Texte1");
        QSignalSpy exitClicks(control<QPushButton>("Command1"), &QPushButton::clicked);
        QSignalSpy openClicks(control<QPushButton>("Command2"), &QPushButton::clicked);
        QTest::keyClick(c1, Qt::Key_Return);
        QCOMPARE(exitClicks.count() + openClicks.count(), 0);
        QVERIFY(window->isVisible());
    }

    void ctrlQEndsTheProgramFromEitherWindow_data() {
        QTest::addColumn<bool>("fromSchematic");
        QTest::newRow("main window") << false;
        QTest::newRow("schematic window") << true;
    }
    void ctrlQEndsTheProgramFromEitherWindow() {
        QFETCH(bool, fromSchematic);
        QWidget* target = control("Texte5");
        if (fromSchematic) {
            target = openSchematic();
        }
        QPointer<QWidget> schematic = window->schematicWindow();
        QVERIFY(quitsFromTheEventLoop(
            [target] { QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (const QWidget* left = schematic.data(); left != nullptr) {
            QVERIFY(!left->isVisible());
        }
    }

    void closeKeysCloseTheSchematic_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void closeKeysCloseTheSchematic() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QPointer<pellix::SchematicWindow> schematic = openSchematic();
        QTest::keyClick(schematic.data(), Qt::Key(key), modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(schematic.isNull());
        QVERIFY(window->isVisible());

        // The same keys in the main window leave it open.
        QTest::keyClick(control("Texte1"), Qt::Key(key), modifiers);
        QVERIFY(window->isVisible());
    }

    // Typing 4, a decimal key and 7 into C2.
    void decimalKeysTypeThePoint_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("echo");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const auto keypad = Qt::KeyboardModifiers(Qt::KeypadModifier);
        const auto none = Qt::KeyboardModifiers();
        QTest::newRow("German, keypad comma") << german << int(Qt::Key_Comma) << keypad << "4.7"
                                              << "4,7";
        QTest::newRow("German, keypad point") << german << int(Qt::Key_Period) << keypad << "4.7"
                                              << "4,7";
        QTest::newRow("German, comma key") << german << int(Qt::Key_Comma) << none << "4.7"
                                           << "4,7";
        QTest::newRow("German, point key") << german << int(Qt::Key_Period) << none << "4.7"
                                           << "4,7";
        QTest::newRow("English, keypad comma") << english << int(Qt::Key_Comma) << keypad << "4.7"
                                               << "4.7";
        // Where the point is the separator a comma stays a comma, and ends the number.
        QTest::newRow("English, comma key") << english << int(Qt::Key_Comma) << none << "4,7"
                                            << "4.";
    }
    void decimalKeysTypeThePoint() {
        QFETCH(QLocale, locale);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, boxText);
        QFETCH(QString, echo);
        QLocale::setDefault(locale);
        auto* c2 = control<QLineEdit>("Texte2");
        c2->setFocus();
        QTest::keyClick(c2, Qt::Key_4);
        QTest::keyClick(c2, Qt::Key(key), modifiers);
        QTest::keyClick(c2, Qt::Key_7);
        QCOMPARE(c2->text(), boxText);
        QCOMPARE(control<QLabel>("Etiquette36")->text(), echo);
    }

    void theDecimalKeyReplacesASelectionAndUndoes() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto* c2 = control<QLineEdit>("Texte2");
        QTest::keyClicks(c2, QStringLiteral("47"));
        c2->setSelection(1, 1);
        QTest::keyClick(c2, Qt::Key_Comma, Qt::KeypadModifier);
        QCOMPARE(c2->text(), QStringLiteral("4."));
        QTest::keyClick(c2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(c2->text(), QStringLiteral("47"));
        // Ctrl with the comma is no typing.
        QTest::keyClick(c2, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(c2->text(), QStringLiteral("47"));
    }
};

PELLIX_UI_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
