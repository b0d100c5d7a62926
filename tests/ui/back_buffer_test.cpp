// The back buffer readied before the first paint: sized to the window, in memory, and the very
// buffer the first paint then draws into.

#include "ui/platform/back_buffer.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// How many of the image's pages are in memory, and how many it spans.
struct Residency {
    qsizetype resident = 0;
    qsizetype pages = 0;
};

Residency residencyOf(const QImage& image) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t start = first & ~(pageSize - 1);
    const std::uintptr_t length = first + static_cast<std::uintptr_t>(image.sizeInBytes()) - start;
    std::vector<unsigned char> inMemory((length + pageSize - 1) / pageSize);
    if (mincore(reinterpret_cast<void*>(start), length, inMemory.data()) != 0) {
        return {};
    }
    Residency residency;
    residency.pages = static_cast<qsizetype>(inMemory.size());
    for (const unsigned char page : inMemory) {
        residency.resident += page & 1U;
    }
    return residency;
}

} // namespace

class BackBufferTest : public QObject {
    Q_OBJECT

  private slots:
    void readiesTheBufferTheFirstPaintUses() {
        QWidget window;
        window.resize(595, 519);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::darkCyan);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.show();
        if (!pellix::prepareBackBuffer(window)) {
            QSKIP("no buffer to fault in: a kernel before Linux 5.14, or a scaled window");
        }
        QBackingStore* store = window.backingStore();
        QCOMPARE(store->size(), window.size());
        const auto* image = static_cast<const QImage*>(store->paintDevice());
        QCOMPARE(image->size(), window.size());
        const Residency before = residencyOf(*image);
        QVERIFY(before.pages > 0);
        QCOMPARE(before.resident, before.pages);

        const uchar* const bits = image->constBits();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        QCOMPARE(static_cast<const QImage*>(store->paintDevice())->constBits(), bits);
        QCOMPARE(image->pixelColor(window.width() - 1, window.height() - 1), QColor(Qt::darkCyan));
    }

    // A child shares its window's buffer: readying it for the child's size would shrink the
    // window's, so a child is left alone.
    void leavesChildrenAlone() {
        QWidget window;
        window.resize(200, 100);
        auto* child = new QWidget(&window);
        child->setGeometry(10, 10, 20, 20);
        window.show();
        QVERIFY(!pellix::prepareBackBuffer(*child));
        QVERIFY(window.backingStore()->size() != child->size());
    }
};

QTEST_MAIN(BackBufferTest)
#include "back_buffer_test.moc"
