// The start-up threads: they end whether or not an application comes, and leave fontconfig and
// Qt's font database working, whichever of the helper and Qt starts fontconfig first.

#include "parallel_start.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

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
    }
    void busReachableWithoutLaunch() {
        QFETCH(QByteArray, address);
        QFETCH(bool, reachable);
        QCOMPARE(pellix::busReachableWithoutLaunch(address), reachable);
    }
};

QTEST_APPLESS_MAIN(ParallelStartTest)
#include "parallel_start_test.moc"
