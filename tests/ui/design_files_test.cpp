// Design files in the windows: a saved design opens in a fresh window with every caption and
// choice; a refused file changes nothing on screen; a failed save keeps the old file; the
// question before unsaved changes are lost; the command line.
#include "ui/build_window/build_window.h"
#include "ui/model/design_files.h"
#include "ui/model/design_model.h"
#include "ui/model/recovery_copy.h"
#include "ui/platform/command_line.h"
#include "ui/platform/file_names.h"
#include "ui/platform/termination_signals.h"
#include "window_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Button = QMessageBox::StandardButton;

// Dialogs that answer as the test says and remember what they were told.
struct ScriptedDialogs {
    // Returned by every open-file question, whatever the question says. The lambda reads it at
    // call time, so a test may set it after the dialogs were handed to the window.
    QString openName;
    // Returned by every save-file question, read at call time like openName. The tests answer with
    // an empty string where they mean the save to be cancelled.
    QString saveName;
    // The answer to each three-button question. It starts as Cancel, so a test that sets nothing
    // keeps whatever the question guards.
    Button answer = QMessageBox::Cancel;
    // The answer to a two-answer question: its first answer, its second, or none.
    std::optional<bool> confirmed = false;
    // Both kinds of question are appended here in the order they are asked. Tests compare the
    // whole list or its size to prove that a question came, and that none came twice.
    QStringList questions;
    // Only the third argument of each report is kept. The other text the report gets is dropped,
    // so tests match on the message alone.
    QStringList reports;

    // Each lambda captures this, not copies of the fields. The ScriptedDialogs object must outlive
    // any window given these callbacks, and assigning new values to its fields changes the answers
    // of dialogs already installed.
    pellix::Dialogs dialogs() {
        // The five callbacks, in order, answer the open-file question, the save-file question, the
        // three-button question, the two-answer question and the report.
        return {[this](QWidget*, const pellix::FileQuestion&) { return openName; },
                [this](QWidget*, const pellix::FileQuestion&) { return saveName; },
                [this](QWidget*, const QString& question) {
                    questions << question;
                    return answer;
                },
                [this](QWidget*, const QString& question, const QString&, const QString&) {
                    questions << question;
                    return confirmed;
                },
                [this](QWidget*, const QString&, const QString& message) { reports << message; }};
    }
};

// Every value label's caption, in the section table's order.
QStringList everyCaption(const QWidget& window) {
    // Flattens every section into one list: for each row of crossover::SectionTable, its echo
    // caption and then each of its output captions. A single list comparison therefore catches a
    // change in any label.
    QStringList captions;
    for (const auto& row : crossover::SectionTable) {
        const auto shown =
            pellix::testing::shownCaptions(pellix::testing::findSection(window, row));
        captions << QString::fromStdString(shown.echo);
        for (const auto& output : shown.outputs) {
            captions << QString::fromStdString(output);
        }
    }
    return captions;
}

// Sets the whole text at once with setText, not key by key. The tests that check the modified mark
// afterwards rely on the window reacting to this change.
void type(const QWidget& window, std::string_view box, const QString& text) {
    pellix::testing::childNamed<QLineEdit>(window, box)->setText(text);
}

} // namespace

// init and cleanup give each test function, and each data row, a new main window. The temporary
// folders live as long as the test object.
class DesignFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir config;
    // Holds the recovery copies, because initTestCase points XDG_STATE_HOME here before any window
    // exists.
    QTemporaryDir state;
    // Made once for the whole test case and never emptied between functions. A name used by more
    // than one test, such as shared.pellix or taken.pellix, meets the file an earlier test left
    // there.
    QTemporaryDir folder;
    // Recreated by init and destroyed by cleanup, so no window state carries over between tests.
    std::unique_ptr<pellix::MainWindow> window;
    // Reset field by field in init. Its address stays the same, so callbacks built from it stay
    // valid.
    ScriptedDialogs scripted;
    // Answers Discard to the three-button question and leaves every other answer empty. It is used
    // for a second window that must let its typed change go without being asked to save.
    ScriptedDialogs discarding{{}, {}, QMessageBox::Discard, false, {}, {}};

    // Hands out a non-const reference through the window pointer even from this const method, so
    // const helpers can drive saves and opens.
    pellix::DesignFiles& files() const { return window->designFiles(); }
    // Joins a name to the shared temporary folder. A name with folder parts, such as
    // missing/speaker.pellix, keeps those parts.
    QString path(const QString& name) const { return folder.filePath(name); }
    // Resolves under XDG_STATE_HOME, which initTestCase sets to the state folder.
    static QString recoveryFolder() { return pellix::recoveryFolder(); }

    // The realistic design with its MidHighPass component retyped after its frequency.
    void typeDesign() const {
        // Types eight boxes. Texte2 is typed twice, first 47 and later 6.8, so the saved and
        // reopened design must carry the last text, 6.8, as the first test checks.
        type(*window, "Texte1", QStringLiteral("10"));
        type(*window, "Texte5", QStringLiteral("3000"));
        type(*window, "Texte3", QStringLiteral("10"));
        type(*window, "Texte6", QStringLiteral("3000"));
        type(*window, "Texte2", QStringLiteral("47"));
        type(*window, "Texte7", QStringLiteral("300"));
        type(*window, "Texte2", QStringLiteral("6.8"));
        type(*window, "Texte8", QStringLiteral("300"));
    }

    // On failure, QVERIFY and QCOMPARE return from this helper alone after recording the failure,
    // so the calling test goes on past the call.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

  private slots:
    // Runs once, before the first window is made, so the settings and state paths the program
    // reads come out inside the test's own temporary folders.
    void initTestCase() {
        // The recent designs go to a settings file of the test's own.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // So do the recovery copies.
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        QVERIFY(config.isValid() && state.isValid() && folder.isValid());
    }
    void init() {
        // Removes recovery copies left by an earlier test, for example the one a signal test
        // leaves on purpose. Otherwise the new window could offer them or the tests could count
        // them. Removing a folder that does not exist still returns true.
        QVERIFY(QDir(recoveryFolder()).removeRecursively());
        window = pellix::testing::openMainWindow();
        // Clears the answers, questions and reports of the previous test before the new window
        // gets callbacks bound to the same object.
        scripted = {};
        window->setDialogs(scripted.dialogs());
    }
    // Destroying the window, rather than closing it, asks nothing, so no answer needs to be
    // scripted here.
    void cleanup() { window.reset(); }

    void aSavedDesignOpensWithEveryCaptionAndChoice() {
        typeDesign();
        // designModel() gives a const reference. The cast lets the test set choices that the typed
        // boxes cannot reach, directly on the window's own model.
        auto& model = const_cast<pellix::DesignModel&>(window->designModel());
        model.setPartsChoice(crossover::PartsChoice::Coarse);
        model.setChannels(3);
        // The first field is the level in dB, as the later checks on levelDb show. The exact
        // values must come back equal after saving, because the comparison uses ==.
        const crossover::WayAlignment aligned{-4.0, 58.0, 20.0, true};
        model.setAlignment(crossover::Way::High, aligned);
        crossover::WayDriver tweeter{crossover::DriverResponse{"tweeter.frd", {}, {}, {}}, false};
        // The frequency starts at 500 Hz and grows by half each step while it stays below 40 kHz:
        // 500, 750, 1125, … 28832.5. That gives 11 points. The next value, about 43249, stops the
        // loop. The phases run from -0.5 to about -28.8 degrees, so the save must keep fractional
        // values exactly.
        for (double hertz = 500.0; hertz < 40e3; hertz *= 1.5) {
            tweeter.response->frequencies.push_back(hertz);
            tweeter.response->levelDb.push_back(90.0);
            tweeter.response->phaseDegrees.push_back(-hertz / 1000.0);
        }
        model.setDriver(crossover::Way::High, tweeter);
        // Captured before saving. The reopened window must then show exactly the same captions.
        const QStringList captions = everyCaption(*window);
        // Given without an extension. The title and the later open show that the save adds
        // .pellix.
        scripted.saveName = path(QStringLiteral("speaker"));
        window->setDialogs(scripted.dialogs());
        QVERIFY(files().saveAs());
        // windowTitle() returns the title with the [*] placeholder in it. Qt shows an asterisk
        // there only while the window is marked modified.
        QCOMPARE(window->windowTitle(), QStringLiteral("speaker.pellix[*] - Pellix v5.0"));
        QVERIFY(!window->isWindowModified());

        auto fresh = pellix::testing::openMainWindow();
        QVERIFY(fresh->designFiles().openPath(path(QStringLiteral("speaker.pellix"))));
        QCOMPARE(everyCaption(*fresh), captions);
        QCOMPARE(pellix::testing::childNamed<QLineEdit>(*fresh, "Texte2")->text(),
                 QStringLiteral("6.8"));
        QCOMPARE(fresh->designModel().partsChoice(), crossover::PartsChoice::Coarse);
        QCOMPARE(fresh->designModel().channels(), 3);
        QVERIFY(fresh->designModel().alignment(crossover::Way::High) == aligned);
        QVERIFY(fresh->designModel().driver(crossover::Way::High) == tweeter);
        // The Mid way was never given a driver, and it must come back from the file still without
        // a response.
        QVERIFY(!fresh->designModel().driver(crossover::Way::Mid).response);
        QVERIFY(!fresh->isWindowModified());
        // Opening puts the file first in the recent designs, under its absolute path. Those
        // designs live in the config folder's settings file.
        QCOMPARE(fresh->designFiles().recentDesigns().front(),
                 QFileInfo(path(QStringLiteral("speaker.pellix"))).absoluteFilePath());

        // Opening over a typed design puts the file's design in its place, blank sections too.
        type(*fresh, "Texte4", QStringLiteral("4.7"));
        // The fresh window has a typed change now. Discard lets that change go when opening asks
        // about it.
        fresh->setDialogs(discarding.dialogs());
        QVERIFY(fresh->designFiles().openPath(path(QStringLiteral("speaker.pellix"))));
        // Texte4 was blank when the design was saved, so the file's blank box must replace the
        // typed 4.7.
        QCOMPARE(everyCaption(*fresh), captions);
    }

    // Each row is either a file written with the given bytes or, when bytes is empty, something
    // the test body makes by name. The missing file and /dev/zero rows get nothing made.
    void aRefusedFileChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: what `name` says it is, or no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << "notes.pellix" << QByteArray("C1 = 10 nF")
                                  << "notes.pellix is not a Pellix design: it is not JSON";
        // The version is higher than the program reads, so the file is refused rather than half
        // read.
        QTest::newRow("newer") << "design.pellix"
                               << QByteArray(R"({"format": "pellix-design", "version": 2})")
                               << "design.pellix was saved by a newer Pellix (format version 2)";
        // Only the start of each report is compared with its reason, so the real message may go on
        // past what a row gives.
        QTest::newRow("bad value")
            << "loud.pellix"
            << QByteArray(R"({"format": "pellix-design", "ways": {"Low": {"level_db": 99}}})")
            << "loud.pellix cannot be opened: ways.Low.level_db must be a number";
        // The Drivers tab holds whole microseconds: it would show 12 while the response took 12.9.
        QTest::newRow("between the delay box's steps")
            << "between.pellix"
            << QByteArray(R"({"format": "pellix-design", "ways": {"High": {"delay_us": 12.9}}})")
            << "between.pellix cannot be opened: ways.High.delay_us must be a whole number from 0 "
               "to 2000, not 12.9.";
        QTest::newRow("boxes of the wrong type")
            << "listed.pellix" << QByteArray(R"({"format": "pellix-design", "boxes": []})")
            << "listed.pellix cannot be opened: boxes must be an object.";
        // The test body makes this name as a folder, not a file.
        QTest::newRow("a folder") << "folder.pellix" << QByteArray() << "folder.pellix is a folder";
        QTest::newRow("missing") << "gone.pellix" << QByteArray()
                                 << "gone.pellix cannot be opened: there is no such file.";
        // Opening a FIFO for reading would wait for a writer for ever.
        QTest::newRow("a FIFO") << "fifo.pellix" << QByteArray()
                                << "fifo.pellix cannot be opened: it is not a regular file.";
        // An absolute name. QDir::filePath returns it unchanged, and the report names only its
        // last part, zero.
        QTest::newRow("a device") << "/dev/zero" << QByteArray()
                                  << "zero cannot be opened: it is not a regular file.";
        // The test body makes this a symbolic link that points at itself.
        QTest::newRow("a symbolic link loop")
            << "loop.pellix" << QByteArray()
            << "loop.pellix cannot be opened: too many levels of symbolic links.";
    }
    void aRefusedFileChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // A name with its folder (a device's) stands as it is.
        const QString where = QDir(folder.path()).filePath(name);
        // The raw bytes of the name, for the POSIX calls below.
        const QByteArray file = QFile::encodeName(where);
        if (!bytes.isEmpty()) {
            writeFile(name, bytes);
        } else if (name == QStringLiteral("folder.pellix")) {
            QVERIFY(QDir(folder.path()).mkpath(name));
        } else if (name == QStringLiteral("fifo.pellix")) {
            // The FIFO can be read and written by the owner only. The call returns 0 on success.
            QCOMPARE(::mkfifo(file.constData(), S_IRUSR | S_IWUSR), 0);
        } else if (name == QStringLiteral("loop.pellix")) {
            // Target and link name are the same, so resolving the name loops until the system
            // gives up. The report words this failure as too many levels of symbolic links.
            QCOMPARE(::symlink(file.constData(), file.constData()), 0);
        }
        // A typed design, with its captions and title recorded, gives the refused open something
        // to overwrite. The comparisons below prove that it overwrote nothing.
        typeDesign();
        const QStringList captions = everyCaption(*window);
        const QString title = window->windowTitle();
        QVERIFY(!files().openPath(where));
        // Exactly one report: the refusal is said once and nothing else is reported.
        QCOMPARE(scripted.reports.size(), 1);
        // QVERIFY2 prints the actual report when it does not start as expected.
        QVERIFY2(scripted.reports.front().startsWith(reason), qPrintable(scripted.reports.front()));
        QCOMPARE(everyCaption(*window), captions);
        QCOMPARE(window->windowTitle(), title);
    }

    // A name that is not UTF-8 (Latin-1's "café") opens, given on the command line.
    void aNameThatIsNotUtf8Opens() {
        // Built as bytes and never passed through QString, so the name on disk holds the single
        // byte 0xE9.
        const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9.pellix";
        const QByteArray design(R"({"format": "pellix-design", "channels": 5})");
        // fopen takes the bytes as they are, so Qt's name encoding plays no part in making the
        // file.
        std::FILE* file = std::fopen(name.constData(), "wb");
        QVERIFY(file != nullptr);
        QCOMPARE(std::fwrite(design.data(), 1, static_cast<std::size_t>(design.size()), file),
                 static_cast<std::size_t>(design.size()));
        QCOMPARE(std::fclose(file), 0);
        // An argv laid out as main would receive it. argumentsOf turns it into the list that
        // parseCommandLine reads.
        const std::array<const char*, 2> argv{"pellix", name.constData()};
        const auto command = pellix::parseCommandLine(
            pellix::argumentsOf(static_cast<int>(argv.size()), argv.data()));
        QVERIFY(command.file);
        // The parsed name must turn back into the exact bytes on disk, or opening would look for
        // another file.
        QCOMPARE(pellix::systemFileName(*command.file), name);
        QVERIFY(files().openPath(*command.file));
        QCOMPARE(window->designModel().channels(), 5);
        // Qt's files would write such a name as another one: the save is refused, the file stays.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        // A typed change gives save() something to write and sets the modified mark.
        type(*window, "Texte1", QStringLiteral("4.7"));
        QVERIFY(!files().save());
        QCOMPARE(scripted.reports.size(), 1);
        QVERIFY2(scripted.reports.front().endsWith(
                     QStringLiteral("was not saved: its name is not UTF-8 text; save it under "
                                    "another name.")),
                 qPrintable(scripted.reports.front()));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        // The refused save leaves the design marked unsaved.
        QVERIFY(window->isWindowModified());
        // The temporary folder, which Qt empties, could not remove it.
        QCOMPARE(std::remove(name.constData()), 0);
    }

    // Names as the system holds them come back byte for byte; well-formed UTF-8 reads as such.
    void fileNamesKeepEveryByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // A byte that is not UTF-8 stands for itself, as U+DC00 plus the byte.
        const auto escaped = [](std::initializer_list<char16_t> bytes) {
            QString text;
            for (const char16_t byte : bytes) {
                text += QChar(static_cast<char16_t>(0xDC00 + byte));
            }
            return text;
        };
        // A well-formed four-byte sequence becomes one code point above U+FFFF, which QString
        // holds as a surrogate pair.
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xF0\x9F\x94\x8A.pellix")
                               << QStringLiteral("caf\u00E9 \U0001F50A.pellix");
        QTest::newRow("Latin-1") << QByteArray("caf\xE9")
                                 << QStringLiteral("caf") + escaped({0xE9});
        // A three-byte sequence cut after its second byte. The ASCII 'a' stays as it is, and the
        // two leftover bytes are escaped one by one.
        QTest::newRow("cut short")
            << QByteArray("a\xE2\x82") << QStringLiteral("a") + escaped({0xE2, 0x82});
        // A two-byte encoding of a character that fits in one byte. Strict UTF-8 refuses it, so
        // both bytes are escaped.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << escaped({0xC0, 0xAF});
        // The bytes encode a UTF-16 surrogate code point, which UTF-8 does not allow, so all three
        // bytes are escaped.
        QTest::newRow("a surrogate") << QByteArray("\xED\xB3\xA9") << escaped({0xED, 0xB3, 0xA9});
    }
    void fileNamesKeepEveryByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // Both directions are checked, so the conversion must round-trip: bytes to text and back
        // to the same bytes.
        QCOMPARE(pellix::fileNameFromSystem(bytes), shown);
        QCOMPARE(pellix::systemFileName(shown), bytes);
    }

    // Root writes into a read-only folder, so the save fails on a full disk instead.
    void aFailedSaveKeepsTheOldFile() {
        pellix::testing::SmallDisk disk;
        if (!disk.isMounted()) {
            QSKIP("mounting a small file system takes root");
        }
        const QString target = disk.filePath(QStringLiteral("old.pellix"));
        const QByteArray before("{\"format\": \"pellix-design\"}\n");
        {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(before), before.size());
        }
        // The disk is filled after the old file exists, so only the new save runs out of room.
        disk.fill();
        typeDesign();
        scripted.saveName = target;
        window->setDialogs(scripted.dialogs());
        QVERIFY(!files().saveAs());
        QCOMPARE(scripted.reports.size(), 1);
        QCOMPARE(scripted.reports.front(),
                 QStringLiteral("old.pellix was not saved: no space left on device."));
        QFile after(target);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        // The listing includes hidden files, so any leftover from the failed attempt, hidden or
        // not, would break the comparison.
        QCOMPARE(QDir(disk.filePath({})).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("filler"), QStringLiteral("old.pellix")}));
    }

    // A save that cannot start says why by what is in the way, naming no folder above the file.
    void aFailedSaveSaysWhy_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << "missing/speaker.pellix"
                                   << "speaker.pellix was not saved: the folder does not exist.";
        QTest::newRow("a folder") << "taken.pellix"
                                  << "taken.pellix was not saved: it is a folder.";
        QTest::newRow("a file for a folder")
            << "plain/speaker.pellix"
            << "speaker.pellix was not saved: plain is not a folder.";
    }
    void aFailedSaveSaysWhy() {
        QFETCH(QString, target);
        QFETCH(QString, message);
        // Made in every row, and mkpath also succeeds when the folder already exists from an
        // earlier row.
        QVERIFY(QDir().mkpath(path(QStringLiteral("taken.pellix"))));
        // Opening for writing creates an empty file named plain, which the last row treats as a
        // folder in the path.
        QFile plain(path(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        typeDesign();
        scripted.saveName = path(target);
        QVERIFY(!files().saveAs());
        // Exactly one report, and it must match the row's message word for word.
        QCOMPARE(scripted.reports, QStringList{message});
        // After a failed save-as, the design has no file path of its own.
        QVERIFY(!files().path());
    }

    void savingKeepsTheFilesPermissions() {
        writeFile(QStringLiteral("shared.pellix"), "{}");
        // These permissions are 0644. They differ from what a newly created file would usually
        // get, so the check shows the old mode was carried over.
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path(QStringLiteral("shared.pellix")), permissions));
        typeDesign();
        scripted.saveName = path(QStringLiteral("shared.pellix"));
        window->setDialogs(scripted.dialogs());
        QVERIFY(files().saveAs());
        // QFile::permissions also reports the User flags, which depend on who runs the test.
        // Masking to owner, group and other compares only the file's own mode bits.
        const auto everyone =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(path(QStringLiteral("shared.pellix"))) & everyone, permissions);
    }

    // A design is asked about before it is let go once it holds more than the eight boxes, or
    // changed since its file was opened or saved: Save saves it (asking for a file when it has
    // none), Discard lets it go, Cancel keeps the window open.
    void unsavedDesignsAreAskedAbout_data() {
        QTest::addColumn<QString>("held"); // what the design holds beyond its typed boxes
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveName"); // what Save design is answered: empty cancels
        QTest::addColumn<QString>("question"); // empty: none
        QTest::addColumn<bool>("closes");
        // The wording for a design with no file. The next line is the wording for one saved to
        // asked.pellix.
        const QString fresh = QStringLiteral("Save the new design?");
        const QString inFile = QStringLiteral("Save changes to asked.pellix?");
        const auto name = QStringLiteral("asked.pellix");
        const int cancel = QMessageBox::Cancel;
        const int discard = QMessageBox::Discard;
        const int save = QMessageBox::Save;
        // Typed boxes alone are not worth a question, so the window closes without one.
        QTest::newRow("boxes alone") << "" << cancel << name << "" << true;
        QTest::newRow("a trim, cancel") << "trim" << cancel << name << fresh << false;
        QTest::newRow("a driver, discard") << "driver" << discard << name << fresh << true;
        QTest::newRow("coarse parts, save") << "parts" << save << name << fresh << true;
        // Save is chosen, but the save-file question then returns an empty name. The save does not
        // happen and the window stays open.
        QTest::newRow("channels, save cancelled") << "channels" << save << "" << fresh << false;
        QTest::newRow("a file, cancel") << "file" << cancel << name << inFile << false;
        QTest::newRow("a file, discard") << "file" << discard << name << inFile << true;
        QTest::newRow("a file, save") << "file" << save << name << inFile << true;
    }
    void unsavedDesignsAreAskedAbout() {
        QFETCH(QString, held);
        QFETCH(int, answer);
        QFETCH(QString, saveName);
        QFETCH(QString, question);
        QFETCH(bool, closes);
        // The answer travels through the data table as an int, and is cast back to the button enum
        // here.
        scripted.answer = static_cast<Button>(answer);
        // Used only by the file row's saveAs just below, before the row's own name replaces it.
        scripted.saveName = path(QStringLiteral("asked.pellix"));
        auto& model = const_cast<pellix::DesignModel&>(window->designModel());
        if (held == QStringLiteral("file")) {
            QVERIFY(files().saveAs());
        } else if (held == QStringLiteral("trim")) {
            model.setAlignment(crossover::Way::Mid, {-2.5, 0.0, 0.0, false});
        } else if (held == QStringLiteral("driver")) {
            model.setDriver(
                crossover::Way::Low,
                {crossover::DriverResponse{"woofer.frd", {100.0, 1000.0}, {88.0, 87.0}, {}}, true});
        } else if (held == QStringLiteral("parts")) {
            model.setPartsChoice(crossover::PartsChoice::Coarse);
        } else if (held == QStringLiteral("channels")) {
            model.setChannels(pellix::DesignModel::StartChannels + 1);
        }
        // An empty row stays empty here, rather than becoming the folder's own path through
        // path().
        scripted.saveName = saveName.isEmpty() ? QString() : path(saveName);
        type(*window, "Texte1", QStringLiteral("4.7"));
        // Only a design saved to a file shows the modified mark. New designs are not marked even
        // when they hold unsaved changes.
        QCOMPARE(window->isWindowModified(), held == QStringLiteral("file"));
        // close() returns false when the question keeps the window open.
        QCOMPARE(window->close(), closes);
        QCOMPARE(scripted.questions, question.isEmpty() ? QStringList() : QStringList{question});
        // After a completed Save, the file must hold the last typed text of the first section's
        // box, and the parts choice the model had.
        if (answer == QMessageBox::Save && closes) {
            const auto read = pellix::readDesignFile(path(QStringLiteral("asked.pellix")));
            QVERIFY(read);
            QCOMPARE(read->sections.front().component, std::string("4.7"));
            QCOMPARE(read->parts, model.partsChoice());
        }
    }

    // New design (Ctrl+N) asks as closing does, then leaves the window as the program starts.
    void aNewDesignStartsAfresh() {
        // The starting title and captions are recorded before anything is typed, so a new design
        // can be compared with them.
        const QString start = window->windowTitle();
        const auto startCaptions = everyCaption(*window);
        typeDesign();
        auto& model = const_cast<pellix::DesignModel&>(window->designModel());
        model.setAlignment(crossover::Way::High, {-4.0, 58.0, 20.0, true});
        model.setPartsChoice(crossover::PartsChoice::Coarse);
        scripted.saveName = path(QStringLiteral("before.pellix"));
        QVERIFY(files().saveAs());
        // The channel count is changed after the save, so the design now differs from its file and
        // New design must ask.
        model.setChannels(pellix::DesignModel::StartChannels + 1);
        // The key click goes to a box inside the window. The shortcut must be reached from there,
        // as it would be while a user types.
        auto* box = pellix::testing::childNamed<QLineEdit>(*window, "Texte3");
        scripted.answer = QMessageBox::Cancel;
        QTest::keyClick(box, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(scripted.questions, QStringList{QStringLiteral("Save changes to before.pellix?")});
        // Cancel leaves every choice as it was.
        QCOMPARE(model.partsChoice(), crossover::PartsChoice::Coarse);

        scripted.answer = QMessageBox::Discard;
        QTest::keyClick(box, Qt::Key_N, Qt::ControlModifier);
        // The second Ctrl+N asked again, once. That makes two questions in all.
        QCOMPARE(scripted.questions.size(), 2);
        QCOMPARE(everyCaption(*window), startCaptions);
        QCOMPARE(box->text(), QString());
        QCOMPARE(model.partsChoice(), crossover::PartsChoice::Fine);
        QCOMPARE(model.channels(), pellix::DesignModel::StartChannels);
        // The alignment is back to a default-built WayAlignment.
        QVERIFY(model.alignment(crossover::Way::High) == crossover::WayAlignment{});
        QCOMPARE(window->windowTitle(), start);
        QVERIFY(!window->isWindowModified());
        QVERIFY(!files().path());
        // Nothing is left to ask about.
        QVERIFY(window->close());
        QCOMPARE(scripted.questions.size(), 2);
    }

    // The Build window's title names the design and shows its unsaved mark as the main one does.
    void theBuildWindowNamesTheDesign() {
        // Before any file exists, the Build window's title is just Build.
        window->showBuild();
        const QWidget* build = window->buildWindow();
        QCOMPARE(build->windowTitle(), QStringLiteral("Build"));
        scripted.saveName = path(QStringLiteral("speaker.pellix"));
        QVERIFY(files().saveAs());
        QCOMPARE(build->windowTitle(), QStringLiteral("speaker.pellix[*] - Build"));
        QVERIFY(!build->isWindowModified());
        type(*window, "Texte1", QStringLiteral("4.7"));
        // The Build window's modified mark follows the design's, with no action in the Build
        // window itself.
        QVERIFY(build->isWindowModified());
        scripted.answer = QMessageBox::Discard;
        // newDesign returns true here because the scripted answer lets the changed design go.
        QVERIFY(files().newDesign());
        QCOMPARE(build->windowTitle(), QStringLiteral("Build"));
        QVERIFY(!build->isWindowModified());
    }

    // Open design… answered Discard asks once, not again before the file is read.
    void openingAsksOnce() {
        // The smallest file the program accepts as a design in these tests.
        writeFile(QStringLiteral("other.pellix"), R"({"format": "pellix-design"})");
        scripted.saveName = path(QStringLiteral("first.pellix"));
        QVERIFY(files().saveAs());
        type(*window, "Texte1", QStringLiteral("4.7"));
        scripted.answer = QMessageBox::Discard;
        scripted.openName = path(QStringLiteral("other.pellix"));
        // Asks about first.pellix, gets Discard, and then opens openName without asking again.
        files().openDesign();
        QCOMPARE(scripted.questions, QStringList{QStringLiteral("Save changes to first.pellix?")});
        // The window now belongs to the opened file, under its absolute path.
        QCOMPARE(*files().path(),
                 QFileInfo(path(QStringLiteral("other.pellix"))).absoluteFilePath());
    }

    // Two windows on one file: the second save notices the first's and asks before saving over
    // it. A file saved by this window alone is saved without a word.
    void aFileChangedOnDiskIsAskedAbout_data() {
        QTest::addColumn<bool>("saveOver");
        QTest::newRow("cancel") << false;
        QTest::newRow("save over it") << true;
    }
    void aFileChangedOnDiskIsAskedAbout() {
        QFETCH(bool, saveOver);
        const QString shared = path(QStringLiteral("shared.pellix"));
        typeDesign();
        scripted.saveName = shared;
        // Two saves in a row from this window alone. The second must not take the first for a
        // change by someone else.
        QVERIFY(files().saveAs());
        type(*window, "Texte1", QStringLiteral("22"));
        QVERIFY(files().save());
        QVERIFY(scripted.questions.isEmpty());

        auto other = pellix::testing::openMainWindow();
        QVERIFY(other->designFiles().openPath(shared));
        type(*other, "Texte3", QStringLiteral("33"));
        // The other window opened the file after this window's saves, so its own save is not
        // questioned.
        QVERIFY(other->designFiles().save());

        type(*window, "Texte1", QStringLiteral("4.7"));
        // Sets the answer of the two-answer question that the save is expected to ask.
        scripted.confirmed = saveOver;
        // save() returns the answer: true when it saves over the file, false when cancelled.
        QCOMPARE(files().save(), saveOver);
        QCOMPARE(scripted.questions,
                 QStringList{QStringLiteral("shared.pellix has changed on disk since Pellix "
                                            "opened or saved it. Save over it?")});
        const auto read = pellix::readDesignFile(shared);
        QVERIFY(read);
        QCOMPARE(read->sections.front().component, std::string(saveOver ? "4.7" : "22"));
        // A cancelled save leaves the design marked unsaved.
        QCOMPARE(window->isWindowModified(), !saveOver);
    }

    // Saving over a file keeps its owner and group, which only root may give another user.
    void savingKeepsTheFilesOwnerAndGroup() {
        if (::geteuid() != 0) {
            QSKIP("giving a file to another user takes root");
        }
        const QString target = path(QStringLiteral("theirs.pellix"));
        writeFile(QStringLiteral("theirs.pellix"), "{}");
        const QByteArray name = QFile::encodeName(target);
        constexpr uid_t Nobody = 65534;
        constexpr gid_t Users = 100;
        QCOMPARE(::chown(name.constData(), Nobody, Users), 0);
        // Gives the file group read and write, so the check below can tell this mode from a newly
        // made file's.
        QCOMPARE(::chmod(name.constData(), 0660), 0);
        typeDesign();
        scripted.saveName = target;
        QVERIFY(files().saveAs());
        struct stat after {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_uid, Nobody);
        QCOMPARE(after.st_gid, Users);
        // Masking with 0777 drops the file-type bits of st_mode and keeps the permission bits
        // alone.
        QCOMPARE(after.st_mode & 0777U, 0660U);
    }

    // An unsaved design is copied to the state folder a moment after its last change; the copy
    // goes once the design is saved or let go, and is not made for the eight boxes alone.
    void anUnsavedDesignKeepsARecoveryCopy() {
        // The copy's name is known before any copy exists, so the test can watch for it.
        const QString copy = files().recoveryPath();
        QVERIFY(copy.startsWith(state.path()));
        typeDesign();
        // Waits the full delay plus half a second. The eight typed boxes alone must still make no
        // copy.
        QTest::qWait(pellix::DesignFiles::RecoveryDelayMilliseconds + 500);
        QVERIFY(!QFile::exists(copy));

        auto& model = const_cast<pellix::DesignModel&>(window->designModel());
        const crossover::WayAlignment aligned{-4.5, 12.0, 0.0, true};
        // An alignment is more than the boxes, so a copy must follow once the delay passes.
        model.setAlignment(crossover::Way::High, aligned);
        // Polls for up to twice the delay, leaving room for the timer to fire after the last
        // change.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy),
                                 2 * pellix::DesignFiles::RecoveryDelayMilliseconds);
        const auto kept = pellix::readDesignFile(copy);
        QVERIFY(kept);
        QVERIFY(kept->alignment[crossover::indexOf(crossover::Way::High)] == aligned);
        // The copy holds the typed boxes as well as the alignment, starting with the first box's
        // 10.
        QCOMPARE(kept->sections.front().component, std::string("10"));

        scripted.saveName = path(QStringLiteral("kept.pellix"));
        QVERIFY(files().saveAs());
        // Saving removes the copy, since the file now holds the design.
        QVERIFY(!QFile::exists(copy));
        // A change after the save makes a new copy, so designs with a file are covered too.
        model.setChannels(pellix::DesignModel::StartChannels + 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy),
                                 2 * pellix::DesignFiles::RecoveryDelayMilliseconds);
        scripted.answer = QMessageBox::Discard;
        QVERIFY(window->close());
        QVERIFY(!QFile::exists(copy));
        // Hidden files are included, so nothing of the copy may remain in the folder.
        QVERIFY(QDir(recoveryFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // SIGTERM and SIGHUP keep the unsaved design at once, without waiting for the moment after
    // the last change, and leave the copy for the next start.
    void aSignalKeepsTheDesign_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalKeepsTheDesign() {
        QFETCH(int, signalNumber);
        // The default action of both signals ends the process. caught is made and connected before
        // kill runs, so the signal reaches the window and the test goes on.
        pellix::TerminationSignals caught;
        connect(&caught, &pellix::TerminationSignals::arrived, window.get(),
                &pellix::MainWindow::endBySignal);
        auto& model = const_cast<pellix::DesignModel&>(window->designModel());
        model.setAlignment(crossover::Way::Low, {-1.5, 0.0, 0.0, false});
        QVERIFY(!QFile::exists(files().recoveryPath()));
        QCOMPARE(::kill(::getpid(), signalNumber), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(files().recoveryPath()),
                                 pellix::DesignFiles::RecoveryDelayMilliseconds / 3);
        const auto kept = pellix::readDesignFile(files().recoveryPath());
        QVERIFY(kept);
        QCOMPARE(kept->alignment[crossover::indexOf(crossover::Way::Low)].levelDb, -1.5);
    }

    // At start, a copy a program that has ended left behind is offered: Open puts it in the
    // window as an unsaved new design, Discard lets it go; either way the old copy goes. A copy
    // of a program still running is not offered.
    void aLeftCopyIsOfferedAtStart_data() {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::newRow("open") << std::optional(true);
        QTest::newRow("discard") << std::optional(false);
        QTest::newRow("no answer") << std::optional<bool>();
    }
    void aLeftCopyIsOfferedAtStart() {
        QFETCH(std::optional<bool>, answer);
        // Only an explicit first answer opens the copy. A second answer and no answer both leave
        // the window as it started.
        const bool open = answer.value_or(false);
        QVERIFY(QDir().mkpath(recoveryFolder()));
        const QString running =
            QDir(recoveryFolder()).filePath(QStringLiteral("recovery-1.pellix"));
        // This process holds the lock beside the copy, so the copy reads as belonging to a program
        // still running.
        QLockFile runningLock(running + QStringLiteral(".lock"));
        // tryLock(0) does not wait; it fails at once if the lock is taken.
        QVERIFY(runningLock.tryLock(0));
        const QString ended =
            QDir(recoveryFolder()).filePath(QStringLiteral("recovery-4194305.pellix"));
        const QByteArray design =
            R"({"format": "pellix-design", "ways": {"Mid": {"level_db": -6.5}}})";
        // Both copies get the same design, so any change in the window could have come from
        // either. The questions and the files then show which copy was used.
        for (const QString& copy : {running, ended}) {
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(design), design.size());
        }
        scripted.confirmed = answer;
        files().offerRecovery();
        // Two copies are left, yet only one question is asked: the locked copy is passed over.
        QCOMPARE(scripted.questions.size(), 1);
        QVERIFY2(scripted.questions.front().startsWith(QStringLiteral("Pellix ended on ")),
                 qPrintable(scripted.questions.front()));
        // A dialog ended by the program's end, not by the user, lets nothing go.
        QCOMPARE(QFile::exists(ended), !answer.has_value());
        if (!answer) {
            QVERIFY(!QFile::exists(ended + QStringLiteral(".lock")));
            // The test removes the copy itself, since nothing in the program did.
            QVERIFY(QFile::remove(ended));
        }
        QVERIFY(QFile::exists(running));
        const auto& model = window->designModel();
        // The opened copy's Mid level, -6.5, is in the window. Otherwise the default of 0.0 stays.
        QCOMPARE(model.alignment(crossover::Way::Mid).levelDb, open ? -6.5 : 0.0);
        QCOMPARE(files().unsaved(), open);
        // An opened copy becomes this window's own unsaved design, kept under this window's
        // recovery path.
        QCOMPARE(QFile::exists(files().recoveryPath()), open);
        // Nothing more is offered: the running program's copy is its own.
        files().offerRecovery();
        QCOMPARE(scripted.questions.size(), 1);
        scripted.answer = QMessageBox::Discard;
        QVERIFY(window->close());
        // Closing asks about the opened copy, because it is unsaved. Without it there is nothing
        // to ask about.
        QCOMPARE(scripted.questions.size(), open ? 2 : 1);
        QVERIFY(!QFile::exists(files().recoveryPath()));
        // The running copy is left for the test to remove. runningLock releases its lock when it
        // goes out of scope.
        QFile::remove(running);
    }

    void theCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << pellix::helpText()
                              << QString();
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << pellix::versionText() << QString();
        // Two files are more than the command line takes. The usage line goes to standard error
        // with the usage status.
        QTest::newRow("two files")
            << QStringList{QStringLiteral("a.pellix"), QStringLiteral("b.pellix")}
            << pellix::UsageStatus << QString() << pellix::usageLine();
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")}
                                        << pellix::UsageStatus << QString() << pellix::usageLine();
    }
    void theCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        // Runs the built program as a separate process, so the real exit code and both output
        // streams can be read.
        program.start(QStringLiteral(PELLIX_PROGRAM), arguments);
        // Waits up to Qt's default of 30 seconds. A program that opened a window instead of
        // exiting would fail here.
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), out);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
    }

    void aFileOnTheCommandLineIsTheDesignToOpen() {
        // The -- ends the options, so the next argument is taken as a file even though it starts
        // with a dash.
        const auto command =
            pellix::parseCommandLine({QStringLiteral("--"), QStringLiteral("-odd name.pellix")});
        QCOMPARE(command.action, pellix::CommandLine::Action::Run);
        QCOMPARE(command.file.value_or(QString()), QStringLiteral("-odd name.pellix"));
        // No arguments give no file to open.
        QVERIFY(!pellix::parseCommandLine({}).file);
    }
};

// The test class is declared in this source file with Q_OBJECT, so the moc output included after
// it is needed for its slots to be found.
PELLIX_UI_TEST_MAIN(DesignFilesTest)
#include "design_files_test.moc"
