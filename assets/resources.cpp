#include "resources.h"

#include <QIconEngine>
#include <QPainter>
#include <QSize>
#include <QString>
#include <optional>

namespace pellix::assets {
namespace {

// Qt's own engine reads every file it is given at once. This one names the sizes straight
// away and reads the files only when a picture of the icon is first asked for, so that building
// the icon costs nothing at start-up and an icon nobody draws is never read.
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
                icon->addFile(iconPath(size), QSize(size, size));
            }
        }
        return *icon;
    }

    std::optional<QIcon> icon;
};

} // namespace

QString iconPath(int size) {
    return QStringLiteral(":/pellix/icons/pellix-%1.png").arg(size);
}

QIcon windowIcon() {
    return QIcon(new DrawnSizesEngine);
}

QIcon titleBarIcon() {
    QIcon icon;
    for (const char* path : {icon16, icon32}) {
        icon.addFile(QString::fromLatin1(path));
    }
    return icon;
}

} // namespace pellix::assets
