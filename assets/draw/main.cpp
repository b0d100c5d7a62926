// pellix-draw: draws every picture of the program from its description in code.
//
//   pellix-draw <output-dir>
//
// writes icons/pellix-{16,32,48,64,128,256}.png and schematic/schematic.png and
// schematic/schematic@2x.png under <output-dir>. Run it on the source tree's assets/ folder
// (the regenerate-assets build target does) to refresh the committed pictures.

#include "icon.h"
#include "png.h"
#include "schematic.h"

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace {

// 96 dots per inch, in dots per metre.
constexpr int dotsPerMetre96 = 3780;

void complain(const QString& message) {
    std::fprintf(stderr, "pellix-draw: %s\n", qPrintable(message));
}

bool save(QImage image, const QDir& root, const QString& path, int scale) {
    image.setDotsPerMeterX(dotsPerMetre96 * scale);
    image.setDotsPerMeterY(dotsPerMetre96 * scale);
    QSaveFile file(root.filePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(pellix::draw::encodePalettePng(image)) < 0 ||
        !file.commit()) {
        complain(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // The pictures are drawn off screen whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        complain(QStringLiteral("usage: pellix-draw <output-dir>"));
        return 2;
    }
    const QDir root(arguments.at(1));
    for (const QString& folder : {QStringLiteral("icons"), QStringLiteral("schematic")}) {
        if (!root.mkpath(folder)) {
            complain(QStringLiteral("cannot make %1").arg(root.filePath(folder)));
            return 1;
        }
    }

    // Another font would give other pictures than the committed ones.
    const QString family = QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family();
    if (family != QStringLiteral("Liberation Sans")) {
        complain(QStringLiteral("the font Liberation Sans is missing (got %1)").arg(family));
        return 1;
    }

    bool ok = true;
    for (const int size : {PELLIX_ICON_SIZES}) {
        ok = save(pellix::draw::iconAt(size), root, QStringLiteral("icons/pellix-%1.png").arg(size),
                  1) &&
             ok;
    }
    for (const int scale : {1, 2}) {
        const pellix::draw::Schematic schematic = pellix::draw::drawSchematic(scale);
        if (!schematic.crowding.isEmpty()) {
            complain(QStringLiteral("the schematic's layout crowds at %1x:\n  %2")
                         .arg(scale)
                         .arg(schematic.crowding.join(QStringLiteral("\n  "))));
            ok = false;
        }
        const QString name = scale == 1 ? QStringLiteral("schematic/schematic.png")
                                        : QStringLiteral("schematic/schematic@2x.png");
        ok = save(pellix::draw::toGreyPalette(schematic.picture), root, name, scale) && ok;
    }
    return ok ? 0 : 1;
}
