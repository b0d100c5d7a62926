// The Build window: how it opens and closes, what it says of a few designs, the response data
// and bill of materials it copies, the readout, and a failed save that leaves nothing behind.
#include "calc/drivers/frd_reader.h"
#include "calc/response/filter_figures.h"
#include "tests/calc/driver_models.h"
#include "ui/build_window/build_window.h"
#include "ui/build_window/drivers_tab.h"
#include "ui/build_window/parts_tab.h"
#include "ui/build_window/response_tab.h"
#include "ui/look/contrast.h"
#include "ui/look/focus_ring.h"
#include "ui/main_window/main_window.h"
#include "ui/model/design_model.h"
#include "ui/platform/byte_view.h"
#include "ui/platform/file_names.h"
#include "window_test_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

class BuildWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    template <typename T = QWidget> T* control(const char* name) const {
        return pellix::testing::childNamed<T>(*window, name);
    }
    void type(const char* box, const QString& text) const {
        auto* edit = control<QLineEdit>(box);
        edit->setText(text);
    }
    // Components and frequencies of the four sections: C1, R1, C2, R2 and their frequencies.
    void typeDesign(const QString& c1, const QString& upper, const QString& r1,
                    const QString& midLow, const QString& c2, const QString& midHigh,
                    const QString& r2, const QString& lower) const {
        type("Texte1", c1);
        type("Texte5", upper);
        type("Texte3", r1);
        type("Texte6", midLow);
        type("Texte2", c2);
        type("Texte7", midHigh);
        type("Texte4", r2);
        type("Texte8", lower);
    }
    // C1 10 nF and R1 10 k at 3 kHz, C2 47 nF and R2 10 k at 300 Hz.
    void typeRealisticDesign() const {
        typeDesign("10", "3000", "10", "3000", "47", "300", "10", "300");
    }
    // Dialogs that answer every file question with path, counting the questions in asked, and
    // keep the last message reported.
    static pellix::Dialogs answering(const QString& path, QString& reported, int& asked) {
        const auto answer = [&path, &asked](QWidget*, const pellix::FileQuestion&) {
            ++asked;
            return path;
        };
        return {
            answer, answer, [](QWidget*, const QString&) { return QMessageBox::Cancel; },
            [](QWidget*, const QString&, const QString&, const QString&) {
                return std::optional(false);
            },
            [&reported](QWidget*, const QString&, const QString& message) { reported = message; }};
    }
    // Save as CSV… to a path: what the window reported, empty when it reported nothing.
    QString saveCsvTo(pellix::BuildWindow& build, const QString& path) const {
        QString reported;
        int asked = 0;
        window->setDialogs(answering(path, reported, asked));
        build.parts().saveAsCsv();
        return reported;
    }
    pellix::BuildWindow* openBuild() const {
        QTest::keyClick(control("Texte1"), Qt::Key_B, Qt::ControlModifier);
        auto* build = window->buildWindow();
        if (build == nullptr || !QTest::qWaitForWindowExposed(build)) {
            qFatal("the Build window did not open");
        }
        build->refreshNow();
        return build;
    }
    // The colours a dark desktop scheme gives every role (GTK's Adwaita:dark).
    static QPalette darkScheme() {
        QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEC));
        palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEC));
        palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEC));
        palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
        palette.setColor(QPalette::Mid, QColor(0x26, 0x26, 0x26));
        return palette;
    }
    static QAction* action(const QMenu& menu, const QString& text) {
        return pellix::testing::menuAction(menu, text);
    }

    // A model driver written as a file in the folder, for the way's row.
    static QString driverFile(const QTemporaryDir& folder, const QString& name,
                              const pellix_test::DriverModel& model) {
        const QString path = folder.filePath(name);
        QFile file(path);
        const std::string text =
            pellix_test::frdText(model, pellix_test::logSpaced(10.0, 40e3, 480));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size())) {
            qFatal("cannot write a driver file");
        }
        return path;
    }
    // The control of that accessible name, or of that caption before the text it shows
    // ("High driver response" for "High driver response: none (flat)").
    template <typename T> static T* named(const QWidget& parent, const QString& accessibleName) {
        for (T* child : parent.findChildren<T*>()) {
            if (child->accessibleName() == accessibleName ||
                child->accessibleName().startsWith(accessibleName + QStringLiteral(": "))) {
                return child;
            }
        }
        qFatal("no control named %s", qPrintable(accessibleName));
    }

  private slots:
    // The realistic design with the three model drivers, the High one loaded through the dialog
    // by typing its path, trimmed -4 and -1 dB: the Acoustic view's summary and its data; a
    // refused file leaves the driver it would have replaced; a way without a driver leaves no sum.
    void acousticViewWithThreeDrivers() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        typeRealisticDesign();
        auto* build = openBuild();
        const QString tweeter =
            driverFile(folder, QStringLiteral("tweeter.frd"), pellix_test::Tweeter);
        QString title;
        QStringList filters;
        QTimer::singleShot(0, build, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit != nullptr);
            edit->setText(tweeter);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        named<QPushButton>(build->drivers(), QStringLiteral("Load High driver response"))->click();
        QCOMPARE(title, QStringLiteral("Load High driver response"));
        QCOMPARE(filters, QStringList({QStringLiteral("Frequency response (*.frd *.txt *.csv)"),
                                       QStringLiteral("All files (*)")}));
        auto& high = build->drivers().row(crossover::Way::High);
        QCOMPARE(high.status(),
                 QStringLiteral("tweeter.frd: 480 points, 10.0 Hz to 40.0 kHz, with phase"));
        build->drivers()
            .row(crossover::Way::Mid)
            .load(driverFile(folder, QStringLiteral("mid.frd"), pellix_test::Midrange));
        build->drivers()
            .row(crossover::Way::Low)
            .load(driverFile(folder, QStringLiteral("woofer.frd"), pellix_test::Woofer));
        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"))->setValue(-4.0);
        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("Mid level (dB)"))->setValue(-1.0);
        build->findChild<QRadioButton*>(QStringLiteral("acousticView"))->setChecked(true);
        build->tabs().setCurrentWidget(&build->response());
        build->refreshNow();
        const QRegularExpression summary(QStringLiteral(
            R"(^Acoustic sum with fine parts from 150 Hz to 6\.00 kHz: \+0\.3[45] dB at 64\d Hz, )"
            R"(-0\.3[89] dB at 21\d Hz about 86\.6 dB; 98 % of builds within -\d\.\d\d and )"
            R"(\+\d\.\d\d dB\.$)"));
        const QString before = build->response().summary();
        QVERIFY2(summary.match(before).hasMatch(), qPrintable(before));
        // The README's picture of the Acoustic view, when asked for.
        if (const QString shots = qEnvironmentVariable("PELLIX_SCREENSHOT_DIR"); !shots.isEmpty()) {
            build->resize(820, 720);
            build->refreshNow();
            QVERIFY(build->grab().save(QDir(shots).filePath(QStringLiteral("build-acoustic.png"))));
        }

        build->copyResponseData();
        QCOMPARE(QApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Hz\tHigh dB\tMid dB\tLow dB\tSum dB\tHigh phase deg\tMid phase "
                                "deg\tLow phase deg\tSum phase deg\tSum 1 % dB\tSum 99 % dB"));

        // The sum saved as a file reads back to the same curve, byte for byte the sum the plot
        // shows; a folder that is not there is reported and nothing is written.
        QString saved = folder.filePath(QStringLiteral("missing/sum.frd"));
        QString reported;
        int asked = 0;
        window->setDialogs(answering(saved, reported, asked));
        build->saveAcousticSum();
        QCOMPARE(reported, QStringLiteral("sum.frd was not saved: the folder does not exist."));
        saved = folder.filePath(QStringLiteral("sum.frd"));
        reported.clear();
        build->saveAcousticSum();
        QVERIFY(reported.isEmpty());
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string bytes = file.readAll().toStdString();
        const auto read = crossover::readResponse(bytes, "sum.frd");
        QVERIFY(read.ok());
        const pellix::PlotData& shown = build->response().plot()->data();
        const auto& sum = shown.chosen[crossover::indexOf(crossover::Way::Sum)];
        QCOMPARE(read->levelDb.size(), static_cast<std::size_t>(std::count_if(
                                           sum.level.begin(), sum.level.end(),
                                           [](double level) { return std::isfinite(level); })));
        QCOMPARE(read->levelDb.front(), sum.level.front());
        const std::string sumTitle = bytes.substr(2, bytes.find('\n') - 2);
        QCOMPARE(bytes,
                 crossover::responseFileText(sumTitle, shown.frequencies, sum.level, sum.phase));

        // Refused: the line and the reason in the row, the tweeter still loaded.
        QFile bad(folder.filePath(QStringLiteral("bad.frd")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("* header\n100 80 0\n200 eighty 0\n");
        bad.close();
        high.load(bad.fileName());
        QCOMPARE(high.status(), QStringLiteral("bad.frd, line 3: \"eighty\" is not a number"));
        build->refreshNow();
        QCOMPARE(build->response().summary(), before);

        named<QPushButton>(build->drivers(), QStringLiteral("Clear Mid driver response"))->click();
        build->refreshNow();
        QVERIFY(build->response().summary().isEmpty());
        QVERIFY(build->response().checks().contains(
            QString::fromStdString(crossover::unevenDriversLine())));
    }

    // A driver file's row says what was left out of it, and why a path that is no file to read
    // is refused, without waiting on a FIFO; a name that is not UTF-8 loads.
    void aDriverRowSaysWhatItRead_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("before"); // put before the model driver's lines
        QTest::addColumn<QString>("status");
        QTest::newRow("0 Hz") << QByteArray("fft.frd") << QByteArray("0 80 0\n")
                              << "fft.frd: 480 points, 10.0 Hz to 40.0 kHz, with phase, 1 point at "
                                 "0 Hz skipped";
        QTest::newRow("not UTF-8") << QByteArray("caf\xE9.frd") << QByteArray()
                                   << "caf\uFFFD.frd: 480 points, 10.0 Hz to 40.0 kHz, with phase";
        QTest::newRow("FIFO") << QByteArray("fifo.frd") << QByteArray()
                              << "fifo.frd: it is not a regular file";
        QTest::newRow("symbolic link loop") << QByteArray("loop.frd") << QByteArray()
                                            << "loop.frd: too many levels of symbolic links";
    }
    void aDriverRowSaysWhatItRead() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, before);
        QFETCH(QString, status);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        if (name == "fifo.frd") {
            QCOMPARE(::mkfifo(path.constData(), S_IRUSR | S_IWUSR), 0);
        } else if (name == "loop.frd") {
            QCOMPARE(::symlink(path.constData(), path.constData()), 0);
        } else {
            const std::string text =
                before.toStdString() +
                pellix_test::frdText(pellix_test::Tweeter, pellix_test::logSpaced(10.0, 40e3, 480));
            std::FILE* file = std::fopen(path.constData(), "wb");
            QVERIFY(file != nullptr);
            QCOMPARE(std::fwrite(text.data(), 1, text.size(), file), text.size());
            QCOMPARE(std::fclose(file), 0);
        }
        pellix::DesignModel model;
        pellix::DriverRow row(model, crossover::Way::High);
        row.load(pellix::fileNameFromSystem(path));
        // The temporary folder, which Qt empties, could not remove a name that is not UTF-8.
        QCOMPARE(std::remove(path.constData()), 0);
        QCOMPARE(row.status(), status);
    }

    // Under each way the stages its trims take with the chosen parts: every way gets a level
    // stage once one level is not 0 dB, a delay gets its all-pass stages, an inverted way's driver
    // is connected the other way round; the lines follow the trims and the choice of parts.
    void stagesFollowTheTrims() {
        // A way without stages hides its drawing without fixing it to an invalid size.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
        typeRealisticDesign();
        auto* build = openBuild();
        build->tabs().setCurrentWidget(&build->drivers());
        const auto stages = [build](crossover::Way way) {
            QCoreApplication::sendPostedEvents(build);
            return build->drivers().row(way).stagesText();
        };
        const QString none =
            QStringLiteral("No output stages: the way leaves its last cell as it is.");
        QCOMPARE(stages(crossover::Way::High), none);

        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"))->setValue(-4.0);
        named<QSpinBox>(build->drivers(), QStringLiteral("High delay (\u00b5s)"))->setValue(58);
        named<QCheckBox>(build->drivers(), QStringLiteral("Invert Mid"))->setChecked(true);
        QCOMPARE(stages(crossover::Way::High),
                 QStringLiteral("Level -4.0 dB: Rg 18.7 k\u03a9, Rf 11.8 k\u03a9 (-4.00 dB)\n"
                                "Delay 58 \u00b5s: 2 all-pass stages, 6.04 k\u03a9 and 2.4 nF "
                                "(58.0 \u00b5s at 20 Hz, 54.0 \u00b5s at 3.00 kHz)"));
        QCOMPARE(stages(crossover::Way::Mid),
                 QStringLiteral("Level 0.0 dB: Rg 10 k\u03a9, Rf 10 k\u03a9 (0.00 dB)\n"
                                "Connect the Mid driver with its terminals swapped."));
        QVERIFY(named<QLabel>(build->drivers(), QStringLiteral("Low output stages"))
                    ->text()
                    .startsWith(QStringLiteral("Level 0.0 dB: ")));
        // The README's picture of the Drivers tab, when asked for.
        if (const QString shots = qEnvironmentVariable("PELLIX_SCREENSHOT_DIR"); !shots.isEmpty()) {
            build->resize(820, 900);
            build->refreshNow();
            QVERIFY(build->grab().save(QDir(shots).filePath(QStringLiteral("build-drivers.png"))));
        }

        build->findChild<QRadioButton*>(QStringLiteral("coarse"))->click();
        QVERIFY(stages(crossover::Way::High)
                    .startsWith(QStringLiteral(
                        "Level -4.0 dB: Rg 13 k\u03a9, Rf 8.2 k\u03a9 (-4.00 dB)\n")));

        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"))->setValue(0.0);
        named<QSpinBox>(build->drivers(), QStringLiteral("High delay (\u00b5s)"))->setValue(0);
        QCOMPARE(stages(crossover::Way::High), none);
    }

    // Each way's trim controls are what the trim table, which the design file reads and writes
    // with, says: a spin box for a whole number and a decimal one for the rest, with the row's
    // range, step, decimals and unit and captioned with its label; a check box with its label for
    // a switch. They come in the table's order in the tab order, after the way's response and
    // before its Minimum phase.
    void trimControlsFollowTheTable() {
        auto* build = openBuild();
        build->tabs().setCurrentWidget(&build->drivers());
        const QWidget& tab = build->drivers();
        const auto captionOf = [&tab](const QWidget* control) {
            for (const QLabel* label : tab.findChildren<QLabel*>()) {
                if (label->buddy() == control) {
                    return label->text();
                }
            }
            return QString();
        };
        for (const crossover::WayRow& way : crossover::WayTable) {
            const QString name = pellix::fromView(way.name);
            QList<QWidget*> tabOrder{
                named<QLabel>(tab, QStringLiteral("%1 driver response").arg(name))};
            for (const crossover::TrimRow& trim : crossover::TrimTable) {
                const QString spoken =
                    pellix::fromView(trim.spokenName).replace(QStringLiteral("{way}"), name);
                const QString label = pellix::fromView(trim.label);
                const QString suffix = QStringLiteral(" ") + pellix::fromView(trim.unit);
                if (trim.isSwitch()) {
                    auto* box = named<QCheckBox>(tab, spoken);
                    QCOMPARE(box->text(), label);
                    tabOrder << box;
                } else if (trim.decimals == 0) {
                    auto* box = named<QSpinBox>(tab, spoken);
                    QCOMPARE(static_cast<double>(box->minimum()), trim.lowest);
                    QCOMPARE(static_cast<double>(box->maximum()), trim.highest);
                    QCOMPARE(static_cast<double>(box->singleStep()), trim.step);
                    QCOMPARE(box->suffix(), suffix);
                    QCOMPARE(captionOf(box), label);
                    tabOrder << box;
                } else {
                    auto* box = named<QDoubleSpinBox>(tab, spoken);
                    QCOMPARE(box->minimum(), trim.lowest);
                    QCOMPARE(box->maximum(), trim.highest);
                    QCOMPARE(box->singleStep(), trim.step);
                    QCOMPARE(box->decimals(), trim.decimals);
                    QCOMPARE(box->suffix(), suffix);
                    QCOMPARE(captionOf(box), label);
                    tabOrder << box;
                }
            }
            tabOrder << named<QCheckBox>(tab, QStringLiteral("%1 minimum phase").arg(name));
            tabOrder.front()->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), tabOrder.front());
            for (qsizetype i = 1; i < tabOrder.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTRY_VERIFY2(QApplication::focusWidget() == tabOrder[i] ||
                                 tabOrder[i]->isAncestorOf(QApplication::focusWidget()),
                             qPrintable(tabOrder[i]->accessibleName()));
            }
        }
    }

    // A level typed a key at a time keeps every key: the model's answer to "-3" must not
    // rewrite the box to "-3.0" before the "." and the "5" come. The level stage follows.
    void aTypedLevelKeepsItsDecimals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("level");
        QTest::newRow("cut") << QStringLiteral("-3.5") << -3.5;
        QTest::newRow("boost") << QStringLiteral("1.5") << 1.5;
        QTest::newRow("tenths") << QStringLiteral("-12.7") << -12.7;
    }
    void aTypedLevelKeepsItsDecimals() {
        QFETCH(QString, typed);
        QFETCH(double, level);
        typeRealisticDesign();
        auto* build = openBuild();
        build->tabs().setCurrentWidget(&build->drivers());
        auto* box = named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"));
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : typed) {
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        }
        QCOMPARE(box->value(), level);
        QCoreApplication::sendPostedEvents(build);
        QCOMPARE(window->buildWindow()
                     ->drivers()
                     .row(crossover::Way::High)
                     .stagesText()
                     .section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("Level %1 dB").arg(level, 0, 'f', 1));
    }

    // A file with phase loaded where a file without it was starts with its own phase, not with
    // the minimum phase the last file had to take.
    void aNewFileStartsWithItsOwnPhase() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        auto* build = openBuild();
        auto& high = build->drivers().row(crossover::Way::High);
        auto* minimum = named<QCheckBox>(build->drivers(), QStringLiteral("High minimum phase"));
        QFile levelsOnly(folder.filePath(QStringLiteral("levels.frd")));
        QVERIFY(levelsOnly.open(QIODevice::WriteOnly));
        for (const double hertz : pellix_test::logSpaced(100.0, 20e3, 40)) {
            levelsOnly.write(QByteArray::number(hertz) + ' ' +
                             QByteArray::number(pellix_test::Tweeter.levelDb(hertz)) + '\n');
        }
        levelsOnly.close();
        high.load(levelsOnly.fileName());
        QVERIFY2(minimum->isChecked(), qPrintable(high.status()));
        QVERIFY(!minimum->isEnabled());
        high.load(driverFile(folder, QStringLiteral("tweeter.frd"), pellix_test::Tweeter));
        QVERIFY(!minimum->isChecked());
        QVERIFY(minimum->isEnabled());
        QVERIFY(high.status().endsWith(QStringLiteral("with phase")));
    }

    void init() {
        QLocale::setDefault(QLocale::c());
        window = pellix::testing::openMainWindow();
    }
    void cleanup() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(QLocale::c());
    }

    // While one types, each key paints the plot once and nothing around it, and the plot keeps
    // its height although the figures in the text under it change their length and would wrap
    // differently.
    void typingPaintsThePlotOnceAndKeepsItsHeight() {
        typeRealisticDesign();
        auto* build = openBuild();
        build->resize(build->width() * 3 / 4, build->height());
        QTest::qWait(0);
        QCoreApplication::processEvents();
        auto* plot = build->response().plot();
        PaintCounter paints;
        plot->installEventFilter(&paints);
        // The controls around the plot stay as they are.
        PaintCounter others;
        for (const char* name : {"electricalView", "groupDelay"}) {
            pellix::testing::childNamed<QWidget>(*build, name)->installEventFilter(&others);
        }
        auto* box = control<QLineEdit>("Texte5");
        box->setFocus();
        box->end(false);
        const QByteArray keys = QByteArrayLiteral("\b1\b5\b9\b0");
        const auto press = [box](char key) {
            if (key == '\b') {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else {
                QTest::keyClick(box, key);
            }
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        };
        // The first round may give the text under the plot the line its longest figures need.
        for (const char key : keys) {
            press(key);
        }
        // What decides the height: the number of lines of each text under the plot.
        const auto wording = [build] {
            return std::pair(build->response().summary().count(QLatin1Char('\n')),
                             build->response().checks().count(QLatin1Char('\n')));
        };
        int height = plot->height();
        auto lines = wording();
        QSet<QString> summaries{build->response().summary()};
        int alike = 0;
        for (const char key : keys) {
            paints.count = 0;
            others.count = 0;
            press(key);
            QCOMPARE(paints.count, 1);
            if (wording() == lines) {
                QCOMPARE(plot->height(), height);
                QCOMPARE(others.count, 0);
                summaries << build->response().summary();
                ++alike;
            }
            height = plot->height();
            lines = wording();
        }
        QVERIFY(alike > 0);
        QVERIFY(summaries.size() > 1);
    }

    // Keys that add a line under the plot and keys that take it away again follow each other
    // while one types: the plot keeps the height the longer text left it, and takes the room back
    // once the text has stood for a while.
    void typingKeepsThePlotsHeightUntilTheTextSettles_data() {
        QTest::addColumn<QString>("c2");
        QTest::addColumn<QString>("key");
        // 300 Hz and 3001 Hz: a line on the sections' frequencies comes and goes.
        QTest::newRow("a check line comes and goes") << "47"
                                                     << "1";
        // With C2 in its advised range the design has no check, and 3000 Hz gives it one.
        QTest::newRow("the checks empty and fill") << "10"
                                                   << "0";
    }
    void typingKeepsThePlotsHeightUntilTheTextSettles() {
        QFETCH(QString, c2);
        QFETCH(QString, key);
        typeDesign("10", "3000", "10", "3000", c2, "300", "10", "300");
        auto* build = openBuild();
        auto* plot = build->response().plot();
        auto* edit = control<QLineEdit>("Texte8");
        QCoreApplication::processEvents();
        const int settled = plot->height();
        const QString settledChecks = build->response().checks();
        edit->setFocus();
        edit->end(false);
        int typing = -1;
        for (int round = 0; round < 3; ++round) {
            for (const bool add : {true, false}) {
                if (add) {
                    QTest::keyClicks(edit, key);
                } else {
                    QTest::keyClick(edit, Qt::Key_Backspace);
                }
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                if (typing < 0) {
                    QVERIFY(build->response().checks() != settledChecks);
                    typing = plot->height();
                }
                QCOMPARE(plot->height(), typing);
            }
        }
        QVERIFY(typing < settled);
        QCOMPARE(build->response().checks(), settledChecks);
        QTRY_COMPARE(plot->height(), settled);
    }

    void opensFromEitherWindowAndOnlyOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+B in the main window") << "main key";
        QTest::newRow("the main window's menu") << "main menu";
        QTest::newRow("Ctrl+B in the schematic") << "schematic key";
        QTest::newRow("the schematic's menu") << "schematic menu";
    }
    void opensFromEitherWindowAndOnlyOnce() {
        QFETCH(QString, how);
        window->showSchematic();
        auto* schematic = window->schematicWindow();
        QVERIFY(QTest::qWaitForWindowExposed(schematic));
        for (int time = 0; time < 2; ++time) {
            if (how == QStringLiteral("main key")) {
                QTest::keyClick(control("Texte5"), Qt::Key_B, Qt::ControlModifier);
            } else if (how == QStringLiteral("schematic key")) {
                QTest::keyClick(schematic, Qt::Key_B, Qt::ControlModifier);
            } else {
                QWidget* target = how == QStringLiteral("main menu")
                                      ? static_cast<QWidget*>(window.get())
                                      : schematic;
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                        target->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(target, &event);
                auto menus = target->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
                QVERIFY(!menus.isEmpty());
                action(*menus.back(), QStringLiteral("Open Build"))->trigger();
                menus.back()->close();
            }
        }
        QVERIFY(window->buildWindow() != nullptr);
        QCOMPARE(window->buildWindow()->windowTitle(), QStringLiteral("Build"));
        const auto windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(
                     windows.begin(), windows.end(),
                     [](const QWidget* w) { return w->objectName() == QStringLiteral("Build"); }),
                 1);
    }

    // The Menu key and Shift+F10 open the focused box's edit menu with the window's commands, and
    // the window's own menu from a button.
    void menuKeysOpenTheMenus_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Menu in a box")
            << "Texte5" << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << "boxMenu";
        QTest::newRow("Shift+F10 in a box")
            << "Texte1" << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << "boxMenu";
        QTest::newRow("Menu on Exit")
            << "Command1" << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << "copyMenu";
    }
    void menuKeysOpenTheMenus() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, menu);
        auto* target = control(qPrintable(focus));
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QMenu* opened = nullptr;
        QTRY_VERIFY((opened = window->findChild<QMenu*>(menu)) != nullptr && opened->isVisible());
        QVERIFY(action(*opened, QStringLiteral("Copy parts list")) != nullptr);
        action(*opened, QStringLiteral("Open Build"))->trigger();
        opened->close();
        QVERIFY(window->buildWindow() != nullptr);
    }

    // Shift+F10 opens the focused plot's menu as the Menu key does; Tab leaves the Parts table
    // rather than walking it cell by cell.
    void keysOnThePlotAndTheTable() {
        typeRealisticDesign();
        auto* build = openBuild();
        // Both keys open the menu of the focused control.
        const auto opensOnEitherKey = [](QWidget* control, QMenu& menu) {
            for (const auto& [key, modifiers] :
                 {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                  std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
                menu.hide();
                control->setFocus();
                QTest::keyClick(control, key, modifiers);
                QTRY_VERIFY(menu.isVisible());
            }
            menu.hide();
        };
        opensOnEitherKey(build->response().plot(), build->plotMenu());

        build->tabs().setCurrentIndex(1);
        auto* view = build->parts().view();
        opensOnEitherKey(view, build->partsMenu());
        // The menu copies what the window's keys copy.
        view->selectionModel()->select(view->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        action(build->partsMenu(), QStringLiteral("Copy selected rows"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 build->parts().tableModel().table().rows.front().join(QLatin1Char('\t')) +
                     QLatin1Char('\n'));
        action(build->partsMenu(), QStringLiteral("Copy parts list"))->trigger();
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Qty\tValue")));

        view->setFocus();
        QVERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(!view->hasFocus());
    }

    // The choice, the tabs and the check box show the main window's ring from the first focus
    // after Ctrl+B, its outer band at least 3:1 from the window's background, light or dark.
    void focusRingsStandOut_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void focusRingsStandOut() {
        QFETCH(bool, dark);
        const QPalette original = QApplication::palette();
        if (dark) {
            QApplication::setPalette(darkScheme());
        }
        typeRealisticDesign();
        auto* build = openBuild();
        const auto ringAround = [build](QWidget* focused) {
            QTRY_COMPARE(QApplication::focusWidget(), focused);
            auto* frame = build->findChild<pellix::FocusRingFrame*>();
            QVERIFY(frame != nullptr);
            QTRY_VERIFY(frame->isVisible());
            const QImage shot = build->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect place(focused->mapTo(build, QPoint(0, 0)), focused->size());
            const QColor outer =
                shot.pixelColor(place.left() - pellix::FocusRing.width(), place.center().y());
            const QColor outside =
                shot.pixelColor(place.left() - pellix::FocusRing.width() - 1, place.center().y());
            QVERIFY2(pellix::contrastRatio(outer, outside) >= pellix::VisibleOutlineContrast,
                     qPrintable(outer.name() + QStringLiteral(" on ") + outside.name()));
        };
        // The first focus after Ctrl+B.
        ringAround(build->findChild<QRadioButton*>(QStringLiteral("fine")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ringAround(build->tabs().tabBar());
        auto* groupDelay = build->findChild<QCheckBox*>(QStringLiteral("groupDelay"));
        groupDelay->setFocus(Qt::TabFocusReason);
        ringAround(groupDelay);
        // The same ring on the buttons and spin boxes of the other tabs.
        build->tabs().setCurrentWidget(&build->parts());
        for (const char* name : {"channels", "saveCsv"}) {
            auto* control = build->findChild<QWidget*>(QString::fromLatin1(name));
            control->setFocus(Qt::TabFocusReason);
            ringAround(control);
        }
        build->tabs().setCurrentWidget(&build->drivers());
        for (QWidget* control : {static_cast<QWidget*>(named<QPushButton>(
                                     build->drivers(), QStringLiteral("Load Mid driver response"))),
                                 static_cast<QWidget*>(named<QDoubleSpinBox>(
                                     build->drivers(), QStringLiteral("Mid level (dB)")))}) {
            control->setFocus(Qt::TabFocusReason);
            ringAround(control);
        }
        QApplication::setPalette(original);
    }

    // Tab from the tab bar goes to the first row's Load…, not to the area the rows scroll in.
    void theDriversTabsFirstStopIsLoad() {
        auto* build = openBuild();
        build->tabs().setCurrentWidget(&build->drivers());
        auto* bar = build->tabs().tabBar();
        bar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 named<QPushButton>(build->drivers(), QStringLiteral("Load High driver response")));
    }

    // A screen reader hears what the row's status and stage labels show after their caption:
    // the loaded file, a refused file's line and reason, the stages. No label in the window is
    // named by a caption alone while it shows a text of its own.
    void theDriversLabelsAreHeard() {
        QTemporaryDir folder;
        typeRealisticDesign();
        auto* build = openBuild();
        build->tabs().setCurrentWidget(&build->drivers());
        auto& high = build->drivers().row(crossover::Way::High);
        high.load(driverFile(folder, QStringLiteral("tweeter.frd"), pellix_test::Tweeter));
        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"))->setValue(-4.0);
        build->refreshNow();
        const auto heard = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        auto* status = named<QLabel>(build->drivers(), QStringLiteral("High driver response"));
        QCOMPARE(heard(status), QStringLiteral("High driver response: tweeter.frd: 480 points, "
                                               "10.0 Hz to 40.0 kHz, with phase"));
        QFile bad(folder.filePath(QStringLiteral("bad.frd")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("* header\n100 80 0\n200 eighty 0\n");
        bad.close();
        high.load(bad.fileName());
        QCOMPARE(heard(status), QStringLiteral("High driver response: bad.frd, line 3: \"eighty\" "
                                               "is not a number"));
        QVERIFY(high.stagesText().startsWith(QStringLiteral("Level -4.0 dB: ")));
        QCOMPARE(heard(named<QLabel>(build->drivers(), QStringLiteral("High output stages"))),
                 QStringLiteral("High output stages: ") + high.stagesText());

        for (auto* label : build->findChildren<QLabel*>()) {
            const QString name = heard(label);
            if (!label->accessibleName().isEmpty() && !label->text().isEmpty()) {
                QVERIFY2(name.contains(label->text()), qPrintable(name));
            }
        }
    }

    // The desktop's dialogs open over the window that asked, the Build window, whether its own
    // control or the design's key asked, and give the focus back to the control that had it.
    void dialogsOpenOverTheWindowThatAsked_data() {
        QTest::addColumn<bool>("designKey");
        QTest::newRow("Save as CSV\u2026") << false;
        QTest::newRow("Ctrl+Shift+S") << true;
    }
    void dialogsOpenOverTheWindowThatAsked() {
        QFETCH(bool, designKey);
        typeRealisticDesign();
        auto* build = openBuild();
        window->setDialogs(pellix::desktopDialogs());
        QApplication::setActiveWindow(build);
        QVERIFY(QTest::qWaitForWindowActive(build));
        build->tabs().setCurrentWidget(&build->parts());
        auto* save = build->findChild<QPushButton*>(QStringLiteral("saveCsv"));
        save->setFocus(Qt::TabFocusReason);
        QWidget* over = nullptr;
        QTimer::singleShot(0, build, [&over] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QWidget* parent = dialog->parentWidget();
            over = parent != nullptr ? parent->window() : nullptr;
            dialog->reject();
        });
        if (designKey) {
            QTest::keyClick(save, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QTest::keyClick(save, Qt::Key_Space);
        }
        QCOMPARE(over, build);
        QTRY_COMPARE(QApplication::activeWindow(), build);
        QCOMPARE(QApplication::focusWidget(), save);
    }

    void closeKeysCloseIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void closeKeysCloseIt() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QPointer<pellix::BuildWindow> build = openBuild();
        QTest::keyClick(build.data(), Qt::Key(key), modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(build.isNull());
        QVERIFY(window->isVisible());
    }

    void ctrlQEndsTheProgramFromIt() {
        auto* build = openBuild();
        QVERIFY(pellix::testing::quitsFromTheEventLoop(
            *window, [build] { QTest::keyClick(build, Qt::Key_Q, Qt::ControlModifier); }));
    }

    // The figures of the realistic design; the band is a Monte Carlo figure, checked loosely.
    void summaryOfTheRealisticDesign_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<double>("bandLow");
        QTest::addColumn<double>("bandHigh");
        QTest::newRow("fine") << "fine"
                              << "Sum with fine parts: 0.00 dB at 20.0 Hz, -0.51 dB at 2.65 kHz "
                                 "(20 Hz to 20 kHz); 98 % of builds within "
                              << -1.04 << 0.07;
        QTest::newRow("coarse") << "coarse"
                                << "Sum with coarse parts: +0.10 dB at 134 Hz, -0.58 dB at "
                                   "3.75 kHz (20 Hz to 20 kHz); 98 % of builds within "
                                << -1.72 << 0.88;
    }
    void summaryOfTheRealisticDesign() {
        QFETCH(QString, choice);
        QFETCH(QString, sum);
        QFETCH(double, bandLow);
        QFETCH(double, bandHigh);
        typeRealisticDesign();
        auto* build = openBuild();
        build->findChild<QRadioButton*>(choice)->click();
        build->refreshNow();
        const QString summary = build->response().summary();
        QVERIFY2(summary.startsWith(sum), qPrintable(summary));
        const QRegularExpression band(QStringLiteral("within (-?[0-9.]+) and \\+?(-?[0-9.]+) dB"));
        const auto match = band.match(summary);
        QVERIFY(match.hasMatch());
        constexpr double MonteCarlo = 0.1; // dB between draws of a thousand builds
        QVERIFY(std::abs(match.captured(1).toDouble() - bandLow) < MonteCarlo);
        QVERIFY(std::abs(match.captured(2).toDouble() - bandHigh) < MonteCarlo);
        QVERIFY(summary.endsWith(pellix::inversionLine()));
        QCOMPARE(build->response().plot()->accessibleName(), QStringLiteral("Response"));
        QVERIFY(build->response().plot()->accessibleDescription().startsWith(sum));
        // The design's other checks: C2 = 47 nF lies outside the advised range.
        QCOMPARE(build->response().checks(),
                 QStringLiteral("C2 = 47 nF is outside the advised 4.7 to 10 nF."));
    }

    void followsTheMainWindowLive() {
        auto* build = openBuild();
        const auto checks = [build] { return build->response().checks().split(QLatin1Char('\n')); };
        QVERIFY(build->response().summary().isEmpty());
        const QString nothingTyped =
            QStringLiteral(" has no results: type its component and its frequency to list its "
                           "parts.");
        QVERIFY(checks().contains(QStringLiteral("HighPass") + nothingTyped));
        type("Texte1", QStringLiteral("10"));
        type("Texte5", QStringLiteral("3000"));
        type("Texte3", QStringLiteral("10"));
        type("Texte6", QStringLiteral("2000"));
        QTRY_VERIFY(checks().contains(QStringLiteral(
            "HighPass and Mid-LowPass cross at different frequencies (3000 Hz and 2000 Hz).")));
        QVERIFY(!checks().contains(QStringLiteral("HighPass") + nothingTyped));
        QVERIFY(checks().contains(QStringLiteral("LowPass") + nothingTyped));
    }

    void copiesTheResponseData() {
        typeRealisticDesign();
        auto* build = openBuild();
        build->copyResponseData();
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.front(), QStringLiteral("Hz\tHigh dB\tMid dB\tLow dB\tSum dB\tSum phase "
                                               "deg\tIdeal sum dB\tSum 1 % dB\tSum 99 % dB"));
        const QStringList first = lines.at(1).split(QLatin1Char('\t'));
        QCOMPARE(first.size(), 9);
        QCOMPARE(first.front(), QStringLiteral("10.00"));
        // Far below every crossover the Low way carries the signal and the sum is flat.
        QVERIFY(std::abs(first.at(3).toDouble()) < 0.01);
        QVERIFY(std::abs(first.at(4).toDouble()) < 0.01);
        QVERIFY(lines.size() > 3 * 48); // three and a half decades at 48 points each
    }

    // A section whose parts no one makes: the checks say why, and the response data has an empty
    // cell where a figure is missing, never a number that is not finite.
    void absurdPartsLeaveNoInfinity() {
        typeDesign("1e-30", "1e51", "10", "3000", "47", "300", "10", "300");
        auto* build = openBuild();
        QVERIFY(build->response().checks().contains(
            QStringLiteral("HighPass has no usable parts: one lies outside 1 m\u03a9 to 1 T\u03a9 "
                           "or 1 fF to 1 F.")));
        build->copyResponseData();
        const QString data = QApplication::clipboard()->text();
        QVERIFY(!data.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        QVERIFY(!data.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        const QStringList first = data.split(QLatin1Char('\n')).at(1).split(QLatin1Char('\t'));
        QCOMPARE(first.size(), 9);
        QVERIFY(first.at(1).isEmpty());  // no High curve
        QVERIFY(!first.at(3).isEmpty()); // the Low one
    }

    void theReadoutFollowsTheKeys() {
        typeRealisticDesign();
        auto* build = openBuild();
        auto* plot = build->response().plot();
        plot->setFocus();
        QTest::keyClick(plot, Qt::Key_Home);
        QVERIFY2(plot->readout().startsWith(QStringLiteral("10.0 Hz")),
                 qPrintable(plot->readout()));
        QTest::keyClick(plot, Qt::Key_End);
        QVERIFY2(plot->readout().startsWith(QStringLiteral("40.0 kHz")),
                 qPrintable(plot->readout()));
        QVERIFY(plot->readout().contains(QStringLiteral("Sum")));
    }

    // The realistic design's fifteen rows with fine parts and two channels; four channels
    // double every quantity; a trim adds its stages; a cleared section says so under the table.
    void theBillOfMaterials() {
        typeRealisticDesign();
        auto* build = openBuild();
        const auto& table = build->parts().tableModel().table();
        QCOMPARE(table.rows.size(), std::size_t{15});
        QCOMPARE(table.rows.front().join(QLatin1Char('|')),
                 QStringLiteral("2|150|\u03a9|resistor|1 %|E96|Rs|metal film"));
        QCOMPARE(table.rows.at(4).join(QLatin1Char('|')),
                 QStringLiteral("16|10|k\u03a9|resistor|1 %|E96|R1, R2|metal film"));
        QCOMPARE(table.rows.back().join(QLatin1Char('|')),
                 QStringLiteral("18|||op-amp||||one per cell and one for the buffer"));

        build->findChild<QSpinBox*>(QStringLiteral("channels"))->setValue(4);
        build->refreshNow();
        QCOMPARE(build->parts().tableModel().table().rows.back().front(), QStringLiteral("36"));

        // A trim brings the output stages into the shown list: a level stage on every way, and
        // an inverted way's driver connected swapped.
        build->tabs().setCurrentWidget(&build->parts());
        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"))->setValue(-4.0);
        named<QCheckBox>(build->drivers(), QStringLiteral("Invert Mid"))->setChecked(true);
        QCoreApplication::sendPostedEvents(build);
        QCOMPARE(build->parts().tableModel().table().rows.back().join(QLatin1Char('|')),
                 QStringLiteral("48|||op-amp||||one per cell, one for the buffer, one per output "
                                "stage"));
        // The note, longer than its column leaves room for, is told whole by its tooltip.
        const auto& rowsModel = build->parts().tableModel();
        const QModelIndex opAmpNote =
            rowsModel.index(rowsModel.rowCount() - 1, rowsModel.columnCount() - 1);
        QCOMPARE(rowsModel.data(opAmpNote, Qt::ToolTipRole).toString(),
                 QStringLiteral("one per cell, one for the buffer, one per output stage"));
        auto* swapped = build->findChild<QLabel*>(QStringLiteral("swappedDrivers"));
        QCOMPARE(swapped->text(),
                 QStringLiteral("Connect the Mid driver with its terminals swapped."));
        QVERIFY(!swapped->isHidden());
        named<QDoubleSpinBox>(build->drivers(), QStringLiteral("High level (dB)"))->setValue(0.0);
        named<QCheckBox>(build->drivers(), QStringLiteral("Invert Mid"))->setChecked(false);
        build->refreshNow();
        QCOMPARE(build->parts().tableModel().table().rows.back().front(), QStringLiteral("36"));
        QVERIFY(swapped->isHidden());

        type("Texte1", QStringLiteral("4.7"));
        build->refreshNow();
        QCOMPARE(build->parts().tableModel().table().unlisted,
                 QStringList{QStringLiteral("HighPass has no results; its parts are not listed.")});
    }

    void ctrlCCopiesTheSelectedRows() {
        typeRealisticDesign();
        auto* build = openBuild();
        build->tabs().setCurrentIndex(1);
        auto* view = build->parts().view();
        view->setFocus();
        view->selectRow(0);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("2\t150\t\u03a9\tresistor\t1 %\tE96\tRs\tmetal film\n"));
    }

    // A section without results would be missing from the file: nothing is asked or written,
    // and the message, like the section's check line, says what to do.
    void anIncompleteListIsNotSaved() {
        typeRealisticDesign();
        type("Texte1", QStringLiteral("6.8"));
        auto* build = openBuild();
        int asked = 0;
        QString reported;
        const QString none;
        window->setDialogs(answering(none, reported, asked));
        build->parts().saveAsCsv();
        const QString line =
            QStringLiteral("HighPass has no results: type its frequency again to list its parts.");
        QVERIFY(!asked);
        QCOMPARE(reported, line);
        QVERIFY(build->response().checks().split(QLatin1Char('\n')).contains(line));
        // The Parts tab still lists what it can, and says what it leaves out.
        QCOMPARE(build->parts().tableModel().table().unlisted,
                 QStringList{QStringLiteral("HighPass has no results; its parts are not listed.")});
    }

    void aFailedSaveLeavesNothingBehind() {
        typeRealisticDesign();
        auto* build = openBuild();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/parts.csv"));
        QString reported = saveCsvTo(*build, path);
        QCOMPARE(reported, QStringLiteral("parts.csv was not saved: the folder does not exist."));
        QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

        // And a save that works writes the whole list with a point, whatever the locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString good = folder.filePath(QStringLiteral("parts.csv"));
        reported = saveCsvTo(*build, good);
        QVERIFY(reported.isEmpty());
        QFile saved(good);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(saved.readAll());
        QVERIFY(csv.startsWith(
            QStringLiteral("Qty,Value,Unit,Part,Tolerance,Series,References,Note\r\n")));
        QVERIFY(csv.contains(
            QStringLiteral("4,3.74,k\u03a9,resistor,1 %,E96,\"Ra1, Rc1\",metal film\r\n")));
    }

    // A name typed without a suffix gets ".csv"; one with a suffix is written as it stands.
    void aSavedListGetsItsSuffix_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "bom"
                                   << "bom.csv";
        QTest::newRow("CSV") << "bom.csv"
                             << "bom.csv";
        QTest::newRow("another suffix") << "bom.txt"
                                        << "bom.txt";
    }
    void aSavedListGetsItsSuffix() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        typeRealisticDesign();
        auto* build = openBuild();
        QTemporaryDir folder;
        QVERIFY(saveCsvTo(*build, folder.filePath(typed)).isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    }

    // On a full disk, saving over a file leaves it as it was and a new file is not made; either
    // way the user is told which file and why.
    void aFullDiskKeepsTheOldFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("before"); // empty: no such file
        QTest::newRow("over an old file") << "old.csv" << QByteArray("Qty,Value\r\n2,150\r\n");
        QTest::newRow("a new file") << "new.csv" << QByteArray();
    }
    void aFullDiskKeepsTheOldFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, before);
        pellix::testing::SmallDisk disk;
        if (!disk.isMounted()) {
            QSKIP("mounting a small file system takes root");
        }
        const QString path = disk.filePath(name);
        if (!before.isEmpty()) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(before), before.size());
        }
        disk.fill();
        typeRealisticDesign();
        auto* build = openBuild();
        const QString reported = saveCsvTo(*build, path);
        QCOMPARE(reported, name + QStringLiteral(" was not saved: no space left on device."));
        QFile after(path);
        if (before.isEmpty()) {
            QVERIFY(!after.exists());
        } else {
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), before);
        }
    }
};

PELLIX_UI_TEST_MAIN(BuildWindowTest)
#include "build_window_test.moc"
