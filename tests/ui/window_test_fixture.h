// Shared set-up for the window tests: a QApplication on the offscreen platform, configured as the
// program configures it, that fails a test instead of hanging when a modal window shows up; and
// the widgets of a section, found by the names the layout gives them.
#pragma once

#include "calc/section_calculator.h"
#include "ui/look/appearance.h"
#include "ui/main_window/main_form_layout.h"
#include "ui/main_window/main_window.h"
#include "ui/platform/find_child.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace pellix::testing {

// A section's two boxes and five value labels in a main window.
struct SectionWidgets {
    const crossover::FilterSection* row;
    QLineEdit* component;
    QLineEdit* frequency;
    QLabel* echo;
    std::array<QLabel*, crossover::OutputsPerSection> outputs;
};

// The named child of the window; a missing one ends the test run, naming it.
template <typename Control> Control* childNamed(const QWidget& window, std::string_view name) {
    auto* found = pellix::childNamed<Control>(window, name);
    if (found == nullptr) {
        qFatal("no control %s", qPrintable(pellix::qName(name)));
    }
    return found;
}

// The menu's entry of that text; a missing one ends the test run, naming it.
inline QAction* menuAction(const QMenu& menu, const QString& text) {
    const auto actions = menu.actions();
    for (auto* candidate : actions) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    qFatal("no menu entry %s", qPrintable(text));
}

// Runs the event loop until an action, posted to it, ends the program: true when the program
// quit cleanly (within five seconds) and the window is hidden.
inline bool quitsFromTheEventLoop(const QWidget& window, const std::function<void()>& action) {
    QSignalSpy aboutToQuit(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, QCoreApplication::instance(), action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    constexpr int Patience = 5000; // milliseconds
    watchdog.start(Patience);
    const int code = QApplication::exec();
    return code == 0 && aboutToQuit.count() == 1 && !window.isVisible();
}

// A small file system of its own, mounted in a temporary folder for as long as it lives; root
// only. fill() writes a file until nothing more fits.
class SmallDisk {
  public:
    SmallDisk() {
        mounted = ::geteuid() == 0 && folder.isValid() &&
                  QProcess::execute(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                     QStringLiteral("-o"), QStringLiteral("size=64k"),
                                     QStringLiteral("tmpfs"), folder.path()}) == 0;
    }
    ~SmallDisk() {
        if (mounted) {
            QProcess::execute(QStringLiteral("umount"), {folder.path()});
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool isMounted() const { return mounted; }
    [[nodiscard]] QString filePath(const QString& name) const { return folder.filePath(name); }
    void fill() const {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return;
        }
        const QByteArray block(1024, 'x');
        while (filler.write(block) > 0) {
        }
    }

  private:
    QTemporaryDir folder;
    bool mounted = false;
};

// A main window, shown and active as the program shows it, for a test to type into.
inline std::unique_ptr<MainWindow> openMainWindow() {
    auto window = std::make_unique<MainWindow>();
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get())) {
        qFatal("the main window never became active");
    }
    return window;
}

// The realistic design: C1 10 nF and R1 10 k at 3 kHz, C2 47 nF and R2 10 k at 300 Hz.
inline void typeRealisticDesign(const QWidget& window) {
    constexpr std::array<std::pair<const char*, const char*>, 8> Typed{{{"Texte1", "10"},
                                                                        {"Texte5", "3000"},
                                                                        {"Texte3", "10"},
                                                                        {"Texte6", "3000"},
                                                                        {"Texte2", "47"},
                                                                        {"Texte7", "300"},
                                                                        {"Texte4", "10"},
                                                                        {"Texte8", "300"}}};
    for (const auto& [box, text] : Typed) {
        childNamed<QLineEdit>(window, box)->setText(QString::fromLatin1(text));
    }
}

inline SectionWidgets findSection(const QWidget& window, const crossover::FilterSection& row) {
    const layout::SectionNames names = layout::sectionNames(row.id);
    SectionWidgets widgets{&row,
                           childNamed<QLineEdit>(window, names.componentBox),
                           childNamed<QLineEdit>(window, names.frequencyBox),
                           childNamed<QLabel>(window, names.labels[crossover::EchoSlot]),
                           {}};
    for (std::size_t i = 0; i < widgets.outputs.size(); ++i) {
        widgets.outputs[i] = childNamed<QLabel>(window, names.labels[i + 1]);
    }
    return widgets;
}

// The five captions of a section as the window shows them.
inline crossover::SectionCaptions shownCaptions(const SectionWidgets& widgets) {
    crossover::SectionCaptions captions;
    captions.echo = widgets.echo->text().toStdString();
    for (std::size_t i = 0; i < widgets.outputs.size(); ++i) {
        captions.outputs[i] = widgets.outputs[i]->text().toStdString();
    }
    return captions;
}

// Runs a Qt Test object with the offscreen platform forced before the application exists, the
// one place the window tests choose their platform.
template <typename TestObject> int runUiTest(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    configureApplication(application);
    // The program opens no dialog: one that shows up would wait for a click that never comes.
    QTimer modalWatch;
    QObject::connect(&modalWatch, &QTimer::timeout, [] {
        if (auto* modal = QApplication::activeModalWidget()) {
            qCritical("unexpected modal window %s", qPrintable(modal->objectName()));
            std::abort();
        }
    });
    modalWatch.start(200);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

// The same on an offscreen screen of the given size in device pixels (the offscreen platform's
// screen is 800 by 600 unless a configuration file says otherwise); the scale factor comes from
// QT_SCALE_FACTOR.
template <typename TestObject> int runUiTestOnScreen(int argc, char* argv[], QSize physical) {
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                                  "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                  "\"logicalBpi\": 96, \"dpr\": 1}]}")
                       .arg(physical.width())
                       .arg(physical.height())
                       .toUtf8()) < 0) {
        qFatal("cannot write the screen's configuration");
    }
    file.close();
    // A -platform argument counts over the environment runUiTest sets.
    QByteArray platform = QByteArrayLiteral("offscreen:configfile=") + config.toLocal8Bit();
    QByteArray option = QByteArrayLiteral("-platform");
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(option.data());
    arguments.push_back(platform.data());
    arguments.push_back(nullptr);
    return runUiTest<TestObject>(argc + 2, arguments.data());
}

} // namespace pellix::testing

#define PELLIX_UI_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        return pellix::testing::runUiTest<TestObject>(argc, argv);                                 \
    }
