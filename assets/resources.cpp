#include "resources.h"

#include <QSize>
#include <QString>

namespace pellix::assets {

QIcon windowIcon() {
    QIcon icon;
    icon.addFile(QString::fromLatin1(icon16), QSize(16, 16));
    icon.addFile(QString::fromLatin1(icon32), QSize(32, 32));
    return icon;
}

} // namespace pellix::assets
