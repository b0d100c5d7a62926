// The committed pictures: that they are what pellix-draw draws, that they have the sizes and
// palettes the windows rely on, and that they reach the program through the resource system.

#include "assets/draw/schematic.h"
#include "assets/draw/stages.h"
#include "assets/resources.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

const QString drawProgram = QStringLiteral(PELLIX_DRAW);
const QString committedDir = QStringLiteral(PELLIX_ASSETS_DIR);

// Runs pellix-draw with the given arguments; returns its exit code, or -1 if it did not finish.
int runDraw(const QStringList& arguments, QByteArray* errors = nullptr) {
    QProcess draw;
    draw.start(drawProgram, arguments);
    if (!draw.waitForFinished(60000) || draw.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    if (errors != nullptr) {
        *errors = draw.readAllStandardError();
    }
    return draw.exitCode();
}

// Where two 8-bit palette images differ first, or an empty string when they are the same.
QString firstDifference(const QImage& a, const QImage& b) {
    if (a.format() != b.format()) {
        return QStringLiteral("formats %1 and %2").arg(a.format()).arg(b.format());
    }
    if (a.size() != b.size()) {
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    }
    if (a.colorTable() != b.colorTable()) {
        return QStringLiteral("palettes");
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixelIndex(x, y) != b.pixelIndex(x, y)) {
                return QStringLiteral("pixel (%1, %2): entry %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixelIndex(x, y))
                    .arg(b.pixelIndex(x, y));
            }
        }
    }
    return {};
}

const QStringList pictures{
    QStringLiteral("icons/pellix-16.png"),     QStringLiteral("icons/pellix-32.png"),
    QStringLiteral("icons/pellix-48.png"),     QStringLiteral("icons/pellix-64.png"),
    QStringLiteral("icons/pellix-128.png"),    QStringLiteral("icons/pellix-256.png"),
    QStringLiteral("schematic/schematic.png"), QStringLiteral("schematic/schematic@2x.png"),
};

} // namespace

class AssetsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir drawn_;

  private slots:
    void initTestCase() {
        QVERIFY(drawn_.isValid());
        QByteArray errors;
        QCOMPARE(runDraw({drawn_.path()}, &errors), 0);
        QVERIFY2(!errors.contains("pellix-draw:"), errors.constData());
    }

    // Nobody edits a picture without its drawing, or the drawing without the picture: after a
    // change, `cmake --build <build-dir> --target regenerate-assets` rewrites the pictures.
    void committedPicturesAreWhatTheProgramDraws_data() {
        QTest::addColumn<QString>("path");
        for (const QString& path : pictures) {
            QTest::newRow(qPrintable(path)) << path;
        }
    }
    void committedPicturesAreWhatTheProgramDraws() {
        QFETCH(QString, path);
        const QImage committed(QDir(committedDir).filePath(path));
        const QImage drawn(QDir(drawn_.path()).filePath(path));
        QVERIFY2(!committed.isNull(),
                 qPrintable(QStringLiteral("cannot read the committed ") + path));
        QVERIFY2(!drawn.isNull(), qPrintable(QStringLiteral("pellix-draw did not draw ") + path));
        const QString difference = firstDifference(committed, drawn);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void resourcesAreLinkedIn() {
        for (const char* path :
             {pellix::assets::schematic, ":/pellix/schematic/schematic@2x.png"}) {
            QVERIFY2(QFile::exists(QString::fromLatin1(path)), path);
        }
        const QList<QSize> sizes = pellix::assets::windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
    }

    // Both schematics are 8-bit with the 256 greys in order, and black lines on white.
    void schematicFormat_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1x") << QString::fromLatin1(pellix::assets::schematic) << QSize(400, 494);
        QTest::newRow("2x") << QStringLiteral(":/pellix/schematic/schematic@2x.png")
                            << QSize(800, 988);
    }
    void schematicFormat() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage picture(path);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        QCOMPARE(picture.colorCount(), 256);
        for (int n = 0; n < 256; ++n) {
            QCOMPARE(picture.color(n), qRgb(n, n, n));
        }
        QCOMPARE(picture.pixelIndex(0, 0), 255);
        QCOMPARE(picture.pixelIndex(size.width() - 1, size.height() - 1), 255);
        bool hasBlack = false;
        for (int y = 0; y < picture.height() && !hasBlack; ++y) {
            const uchar* row = picture.constScanLine(y);
            hasBlack = std::find(row, row + picture.width(), uchar{0}) != row + picture.width();
        }
        QVERIFY(hasBlack);
    }

    // The @2x picture is drawn at twice the scale, not the small one enlarged: then its text
    // and slopes have detail that no block of four equal pixels can give.
    void doubleSchematicIsDrawnNotEnlarged() {
        const QImage small(QString::fromLatin1(pellix::assets::schematic));
        const QImage large(QStringLiteral(":/pellix/schematic/schematic@2x.png"));
        QCOMPARE(large.size(), small.size() * 2);
        int differing = 0;
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x) {
                differing += large.pixelIndex(x, y) != small.pixelIndex(x / 2, y / 2) ? 1 : 0;
            }
        }
        QVERIFY(differing > 0);
    }

    // Every component mark of the cells and of the input buffer is named once per symbol, inside
    // the picture, and no two areas share a pixel, so a point names at most one part.
    void schematicNamesEveryPart() {
        const std::vector<pellix::draw::PartArea> parts = pellix::draw::drawSchematic(1).parts;
        QMap<QString, int> expected;
        for (const char* shared : {"C1", "R1", "C2", "R2"}) {
            expected[QString::fromLatin1(shared)] = 4;
        }
        for (const char* part :
             {"Ra1", "Rb1", "Rc1", "Rd1", "Ca1", "Cb1", "Cc1", "Cd1", "Ra2", "Rb2",
              "Rc2", "Rd2", "Ca2", "Cb2", "Cc2", "Cd2", "Rin", "Rf",  "Cf",  "Rs"}) {
            expected[QString::fromLatin1(part)] = 1;
        }
        QMap<QString, int> found;
        const QRect picture(QPoint(0, 0), pellix::draw::schematicSize);
        for (auto part = parts.begin(); part != parts.end(); ++part) {
            ++found[part->name];
            QVERIFY2(picture.contains(part->area), qPrintable(part->name));
            for (auto other = std::next(part); other != parts.end(); ++other) {
                QVERIFY2(!part->area.intersects(other->area),
                         qPrintable(part->name + QStringLiteral(" and ") + other->name));
            }
        }
        QCOMPARE(found, expected);
    }

    void iconSizesAndColours_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256}) {
            QTest::newRow(qPrintable(QString::number(size))) << size;
        }
    }
    void iconSizesAndColours() {
        QFETCH(int, size);
        const QImage icon(
            QDir(committedDir).filePath(QStringLiteral("icons/pellix-%1.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(icon.format(), QImage::Format_Indexed8);
        QVERIFY(icon.colorCount() <= 16);
        // The icon has a shape: its corners are see-through, its middle is not.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }

    // Every drawn size is in the list the resources, the window icon and the install follow, and
    // the list names no size that was not drawn.
    void theSizeListMatchesTheDrawnIcons() {
        QList<int> drawn;
        const QDir icons(QDir(committedDir).filePath(QStringLiteral("icons")));
        for (const QString& file : icons.entryList({QStringLiteral("pellix-*.png")})) {
            drawn << file.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt();
        }
        std::sort(drawn.begin(), drawn.end());
        const QList<int> listed(pellix::assets::IconSizes.begin(), pellix::assets::IconSizes.end());
        QCOMPARE(listed, drawn);
    }

    // The window icon hands out each drawn size as drawn, not scaled from a neighbour, and with
    // the pixels of the icon file the desktop shows.
    void windowIconCarriesEverySize_data() {
        QTest::addColumn<int>("size");
        for (const int size : pellix::assets::IconSizes) {
            QTest::newRow(qPrintable(QString::number(size))) << size;
        }
    }
    void windowIconCarriesEverySize() {
        QFETCH(int, size);
        const QIcon icon = pellix::assets::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
        const QImage shown =
            icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage file =
            QImage(QDir(committedDir).filePath(QStringLiteral("icons/pellix-%1.png").arg(size)))
                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(file.size(), QSize(size, size));
        QCOMPARE(shown, file);
    }

    // The hicolor sizes repeat each pixel of the pixel art as a whole square block.
    void largeIconsRepeatThePixelArt_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("art");
        QTest::newRow("48 from 16") << 48 << 16;
        QTest::newRow("64 from 32") << 64 << 32;
        QTest::newRow("128 from 32") << 128 << 32;
        QTest::newRow("256 from 32") << 256 << 32;
    }
    void largeIconsRepeatThePixelArt() {
        QFETCH(int, size);
        QFETCH(int, art);
        const QDir icons(QDir(committedDir).filePath(QStringLiteral("icons")));
        const QImage large(icons.filePath(QStringLiteral("pellix-%1.png").arg(size)));
        const QImage small(icons.filePath(QStringLiteral("pellix-%1.png").arg(art)));
        QCOMPARE(large.size(), QSize(size, size));
        QCOMPARE(small.size(), QSize(art, art));
        const int factor = size / art;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (large.pixel(x, y) != small.pixel(x / factor, y / factor)) {
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is not that of (%3, %4)")
                                         .arg(x)
                                         .arg(y)
                                         .arg(x / factor)
                                         .arg(y / factor)));
                }
            }
        }
    }

    // The output stages' drawing keeps every caption clear of the marks and inside the picture
    // with the longest names and values a way's stages take, whichever stages it has.
    void stagesDrawingIsClean_data() {
        QTest::addColumn<bool>("level");
        QTest::addColumn<int>("allPass");
        QTest::newRow("level") << true << 0;
        QTest::newRow("one all-pass") << false << 1;
        QTest::newRow("level and four all-pass") << true << 4;
    }
    void stagesDrawingIsClean() {
        QFETCH(bool, level);
        QFETCH(int, allPass);
        pellix::draw::StageCaptions captions{
            QStringLiteral("Output High"), QStringLiteral("High"), {}};
        if (level) {
            captions.stages.push_back(
                {crossover::StageFigure::Level, {"RgH 100 k\u03a9", "RfH 100 k\u03a9"}, 1});
        }
        if (allPass > 0) {
            const std::string n = allPass == 1 ? "1" : "1\u20134";
            captions.stages.push_back({crossover::StageFigure::AllPass,
                                       {"RpH" + n + " 10 k\u03a9", "RqH" + n + " 10 k\u03a9",
                                        "RtH" + n + " 97.6 k\u03a9", "CtH" + n + " 820 nF"},
                                       static_cast<std::size_t>(allPass)});
        }
        for (const qreal scale : {1.0, 2.0}) {
            const auto drawing = pellix::draw::drawStages(captions, scale);
            QVERIFY2(drawing.crowding.isEmpty(), qPrintable(drawing.crowding.join(u'\n')));
            QCOMPARE(drawing.picture.deviceIndependentSize().toSize(),
                     pellix::draw::stagesSize(captions));
        }
        QVERIFY(pellix::draw::drawStages({}, 1.0).picture.isNull());
    }

    void drawingRefusesWhatItCannotDo() {
        // No folder given.
        QCOMPARE(runDraw({}), 2);
        // A folder that cannot be made: its parent is a file.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QFile blocker(scratch.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(runDraw({blocker.fileName() + QStringLiteral("/out")}), 1);
    }
};

QTEST_MAIN(AssetsTest)

#include "test_assets.moc"
