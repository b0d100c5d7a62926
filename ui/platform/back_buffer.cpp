#include "ui/platform/back_buffer.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace pellix {
namespace {

// The platforms whose back buffer is an image as soon as it is sized. Others may make theirs only
// as a paint begins.
bool buffersAtOnce() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1StringView("xcb") || platform == QLatin1StringView("offscreen");
}

} // namespace

bool prepareBackBuffer(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (store == nullptr || !window.isWindow() || !buffersAtOnce()) {
        return false;
    }
    // The size the first paint asks for, so that it paints into this very buffer.
    store->resize(window.size());
    // Null where Qt scales the window: it wraps the buffer only as a paint begins.
    const QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return false;
    }
    const auto& image = *static_cast<const QImage*>(device);
    const auto first = reinterpret_cast<std::uintptr_t>(image.constBits());
    const auto end = first + static_cast<std::uintptr_t>(image.sizeInBytes());
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = first & ~(pageSize - 1);
    // Faults the pages in as writing would, without writing: nothing the buffer holds changes.
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
}

} // namespace pellix
