#include "resources.h"

#include "assets/draw/icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QSize>
#include <QString>
#include <optional>

namespace pellix::assets {
namespace {

// Title bars show the icon at 16 and 32 pixels.
constexpr int LargestTitleBarIcon = 32;

// The icon at one size, from the drawing code that wrote the PNG files: the same pixels, without
// reading a file, which would first make Qt look through every image format plugin it has.
QPixmap drawnIcon(int size) {
    return QPixmap::fromImage(draw::iconAt(size));
}

// Qt's own engine takes every picture it is given at once. This one names the sizes straight
// away and draws the pictures only when one is first asked for, so that building the icon
// costs nothing at start-up and an icon nobody shows is never drawn.
class DrawnSizesEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int size : IconSizes) {
            sizes << QSize(size, size);
        }
        return sizes;
    }
    [[nodiscard]] QIconEngine* clone() const override { return new DrawnSizesEngine(*this); }

  private:
    QIcon& loaded() {
        if (!icon) {
            icon.emplace();
            for (const int size : IconSizes) {
                icon->addPixmap(drawnIcon(size));
            }
        }
        return *icon;
    }

    std::optional<QIcon> icon;
};

} // namespace

QIcon windowIcon() {
    return QIcon(new DrawnSizesEngine);
}

QIcon titleBarIcon() {
    QIcon icon;
    for (const int size : IconSizes) {
        if (size <= LargestTitleBarIcon) {
            icon.addPixmap(drawnIcon(size));
        }
    }
    return icon;
}

} // namespace pellix::assets
