#include "schematic_window.h"

#include "appearance.h"
#include "assets/resources.h"
#include "keyboard.h"
#include "twips.h"

#include <QIcon>
#include <QPainter>

namespace pellix {
namespace {

constexpr auto WindowPosition = twipsToPixels(1845, 600);
// One pixel wider and higher than the picture, so a strip of background shows right and below.
constexpr auto ClientSize = twipsSizeToPixels(6015, 7425);
constexpr QSize PictureSize(400, 494);

// QIcon finds the @2x drawing beside the file on a dense screen and hands out whichever suits
// the ratio asked for; at a ratio of 1 it is the 400 by 494 picture itself, unscaled.
QPixmap loadSchematic(qreal devicePixelRatio) {
    const QIcon icon(QString::fromLatin1(assets::schematic));
    return icon.pixmap(PictureSize, devicePixelRatio);
}

} // namespace

SchematicWindow::SchematicWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setUpWindow(*this, QStringLiteral("Diag1"), QStringLiteral("Schematic"), WindowPosition,
                ClientSize);
    setAttribute(Qt::WA_DeleteOnClose);
    addCloseKeys(*this);
    schematic = loadSchematic(devicePixelRatioF());
}

void SchematicWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), schematic);
}

} // namespace pellix
