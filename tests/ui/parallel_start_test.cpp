// The start-up threads: they end whether or not an application comes, and leave fontconfig and
// Qt's font database working, whichever of the helper and Qt starts fontconfig first. And the
// no-display guard, whose message handler they may call while it holds Qt's messages back.

#include "ui/platform/no_display.h"
#include "ui/platform/parallel_start.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What reached the handler behind the guard, from any thread.
std::mutex receivedLock;
QStringList received;

void receive(QtMsgType, const QMessageLogContext&, const QString& text) {
    const std::scoped_lock hold(receivedLock);
    received << text;
}

} // namespace

class ParallelStartTest : public QObject {
    Q_OBJECT

  private slots:
    void startWithoutAndWithAnApplication() {
        // A start-up whose application never comes (no display, say) ends without waiting.
        { pellix::ParallelStart abandoned; }

        // The next one finds its application, whose constructor lets the bus thread go where the
        // environment names a bus.
        pellix::ParallelStart start;
        int argc = 1;
        char name[] = "parallel_start_test";
        char* argv[] = {name, nullptr};
        QGuiApplication application(argc, argv);
        // Qt's font list is made on top of the configuration the helper may still be reading.
        const QStringList families = QFontDatabase::families();
        start.finish();
        QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
        // Finishing twice, as the destructor does after finish(), is harmless.
        start.finish();
    }

    // The bus is connected to off the main thread only where nothing has to be launched or looked
    // for first: that would fork from the helper.
    void busReachableWithoutLaunch_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("socket path") << QByteArray("unix:path=/run/user/1000/bus") << true;
        QTest::newRow("abstract socket")
            << QByteArray("unix:abstract=/tmp/dbus-x1,guid=2f6e0c8a") << true;
        QTest::newRow("launched on demand") << QByteArray("autolaunch:") << false;
        QTest::newRow("launched if the socket fails")
            << QByteArray("unix:path=/run/user/1000/bus;autolaunch:") << false;
        QTest::newRow("through a program it starts")
            << QByteArray("unixexec:path=/usr/bin/ssh,argv1=-xT,argv2=host,argv3=dbus-stdio")
            << false;
        QTest::newRow("through a program if the socket fails")
            << QByteArray("tcp:host=localhost,port=7000;unixexec:path=/usr/bin/dbus-stdio")
            << false;
        QTest::newRow("a socket whose path names the transports")
            << QByteArray("unix:path=/tmp/unixexec%3aautolaunch%3a") << true;
    }
    void busReachableWithoutLaunch() {
        QFETCH(QByteArray, address);
        QFETCH(bool, reachable);
        QCOMPARE(pellix::busReachableWithoutLaunch(address), reachable);
    }

    // Threads log while the guard holds their messages and go on logging while opened() passes
    // them on: the handler behind the guard gets every message, each once.
    void guardTakesMessagesFromEveryThread() {
        constexpr int Threads = 4;
        constexpr int Messages = 2000;
        received.clear();
        const QtMessageHandler testLog = qInstallMessageHandler(receive);
        {
            pellix::NoDisplayGuard guard;
            std::latch halfway(Threads);
            {
                std::vector<std::jthread> threads;
                for (int thread = 0; thread < Threads; ++thread) {
                    threads.emplace_back([thread, &halfway] {
                        for (int message = 0; message < Messages; ++message) {
                            if (message == Messages / 2) {
                                halfway.count_down();
                            }
                            qWarning("%d %d", thread, message);
                        }
                    });
                }
                halfway.wait();
                guard.opened();
            }
        }
        qInstallMessageHandler(testLog);

        QStringList expected;
        for (int thread = 0; thread < Threads; ++thread) {
            for (int message = 0; message < Messages; ++message) {
                expected << QStringLiteral("%1 %2").arg(thread).arg(message);
            }
        }
        received.sort();
        expected.sort();
        QCOMPARE(received, expected);
    }
};

QTEST_APPLESS_MAIN(ParallelStartTest)
#include "parallel_start_test.moc"
