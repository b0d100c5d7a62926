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

        // The next one finds its application, whose constructor lets the bus thread go.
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
};

QTEST_APPLESS_MAIN(ParallelStartTest)
#include "parallel_start_test.moc"
