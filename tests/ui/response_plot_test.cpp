// The response plot on its own: the cursor under the keys and the pointer and what it reads out,
// and the curves drawn where their values lie, in their colours, on light and dark palettes.
#include "ui/look/contrast.h"
#include "ui/notes/figure_text.h"
#include "ui/plot/plot_scene.h"
#include "ui/plot/response_plot.h"
#include "window_test_fixture.h"

#include <QEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalSpy>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(pellix::PlotData)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

using pellix::PlotCurve;
using pellix::PlotData;

// A coarse grid, so that each point is easy to find and to point at.
const std::vector<double> Grid{10.0, 100.0, 1000.0, 10000.0, 40000.0};

std::vector<double> flat(double value, std::size_t count = Grid.size()) {
    return std::vector<double>(count, value);
}

// High and Sum with levels and unwrapped phases whose values at 1 kHz are known.
PlotData twoCurves() {
    PlotData data;
    data.frequencies = Grid;
    data.chosen = {{QStringLiteral("High"), {-40.0, -20.0, -6.02, -0.5, 0.0}, flat(450.0)},
                   {QStringLiteral("Sum"), flat(-0.1), flat(-360.0)}};
    data.groupDelay = flat(0.001234);
    data.designFrequencies = {1000.0};
    return data;
}

QString frequencyOf(std::size_t point) {
    return pellix::frequencyText(Grid[point], QLocale());
}

bool near(QRgb pixel, const QColor& colour) {
    constexpr int Tolerance = 8;
    return std::abs(qRed(pixel) - colour.red()) <= Tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= Tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= Tolerance;
}

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Mid, QColor(90, 90, 90));
    return palette;
}

} // namespace

class ResponsePlotTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::ResponsePlot> plot;

    void send(QEvent::Type type, QPointF at = {}) {
        if (type == QEvent::MouseMove) {
            QMouseEvent move(type, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(plot.get(), &move);
        } else {
            QEvent event(type);
            QApplication::sendEvent(plot.get(), &event);
        }
    }

    void press(const QString& keys) {
        const QKeySequence sequence(keys);
        for (uint i = 0; i < static_cast<uint>(sequence.count()); ++i) {
            QTest::keyClick(plot.get(), sequence[i].key());
        }
    }

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        plot = std::make_unique<pellix::ResponsePlot>();
        plot->resize(plot->sizeHint());
        plot->show();
        QVERIFY(QTest::qWaitForWindowExposed(plot.get()));
    }
    void cleanup() { plot.reset(); }

    void formatsFrequencies_data() {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("lowest") << 10.0 << english << QStringLiteral("10.0 Hz");
        QTest::newRow("three figures") << 134.4 << english << QStringLiteral("134 Hz");
        QTest::newRow("rounds up into kHz") << 999.6 << english << QStringLiteral("1.00 kHz");
        QTest::newRow("rounds up a decade") << 9.996 << english << QStringLiteral("10.0 Hz");
        QTest::newRow("kHz") << 3000.0 << english << QStringLiteral("3.00 kHz");
        QTest::newRow("highest") << 40000.0 << english << QStringLiteral("40.0 kHz");
        QTest::newRow("German comma") << 3000.0 << german << QStringLiteral("3,00 kHz");
    }
    void formatsFrequencies() {
        QFETCH(double, hertz);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(pellix::frequencyText(hertz, locale), text);
    }

    // The first step lands on the design frequency; the cursor stops at either end.
    void keysMoveTheCursor_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("point");
        QTest::newRow("first step") << QStringLiteral("Right") << 2;
        QTest::newRow("Home") << QStringLiteral("Home") << 0;
        QTest::newRow("End") << QStringLiteral("Left, End") << 4;
        QTest::newRow("on from Home") << QStringLiteral("Home, Right, Right, Right") << 3;
        QTest::newRow("stops at the first") << QStringLiteral("Home, Left") << 0;
        QTest::newRow("stops at the last") << QStringLiteral("End, Right") << 4;
    }
    void keysMoveTheCursor() {
        QFETCH(QString, keys);
        QFETCH(int, point);
        plot->setData(twoCurves());
        QSignalSpy readouts(plot.get(), &pellix::ResponsePlot::readoutChanged);
        QVERIFY(plot->readout().isEmpty());
        press(keys);
        QCOMPARE(plot->cursorPoint(), std::optional(static_cast<std::size_t>(point)));
        QVERIFY2(plot->readout().startsWith(frequencyOf(static_cast<std::size_t>(point)) +
                                            QLatin1Char(':')),
                 qPrintable(plot->readout()));
        QVERIFY(!readouts.isEmpty());
        QCOMPARE(readouts.last().first().toString(), plot->readout());
    }

    void readsOutTheValues_data() {
        QTest::addColumn<PlotData>("data");
        QTest::addColumn<bool>("groupDelay");
        QTest::addColumn<QString>("text");
        // The phase reads wrapped, as drawn: 450° as 90°, -360° as 0° without a sign.
        QTest::newRow("phase") << twoCurves() << false
                               << QStringLiteral(
                                      "1.00 kHz: High -6.02 dB, Sum -0.10 dB; phase High 90°, "
                                      "Sum 0°");
        QTest::newRow("group delay")
            << twoCurves() << true
            << QStringLiteral("1.00 kHz: High -6.02 dB, Sum -0.10 dB; group delay 1.23 ms");
        PlotData idealOnly = twoCurves();
        idealOnly.ideal = {
            {QStringLiteral("High"), flat(-3.0), {}},
            {QStringLiteral("Sum"), flat(-std::numeric_limits<double>::infinity()), {}}};
        for (PlotCurve& curve : idealOnly.chosen) {
            curve.level.clear();
        }
        QTest::newRow("ideal values while no part is chosen")
            << idealOnly << false << QStringLiteral("1.00 kHz: High -3.00 dB, Sum -∞ dB");
    }
    void readsOutTheValues() {
        QFETCH(PlotData, data);
        QFETCH(bool, groupDelay);
        QFETCH(QString, text);
        plot->setData(data);
        plot->setShowGroupDelay(groupDelay);
        press(QStringLiteral("Right"));
        QCOMPARE(plot->readout(), text);
    }

    // Pointing picks the grid point nearest on the logarithmic axis; leaving the plots, or the
    // widget, takes the cursor away, but not one the keys placed.
    void pointerMovesTheCursor_data() {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<int>("point");
        QTest::newRow("on a point") << 1000.0 << 2;
        QTest::newRow("nearer above") << 400.0 << 2;
        QTest::newRow("nearer below") << 250.0 << 1;
        QTest::newRow("left end") << 10.0 << 0;
        QTest::newRow("right end") << 40000.0 << 4;
    }
    void pointerMovesTheCursor() {
        QFETCH(double, hertz);
        QFETCH(int, point);
        plot->setData(twoCurves());
        QSignalSpy readouts(plot.get(), &pellix::ResponsePlot::readoutChanged);
        send(QEvent::MouseMove, plot->pointAt(hertz, -12.0));
        QCOMPARE(plot->cursorPoint(), std::optional(static_cast<std::size_t>(point)));
        QVERIFY(plot->readout().startsWith(frequencyOf(static_cast<std::size_t>(point))));
        QCOMPARE(readouts.last().first().toString(), plot->readout());

        send(QEvent::MouseMove, QPointF(1, 1));
        QVERIFY(plot->readout().isEmpty());
        QCOMPARE(readouts.last().first().toString(), QString());

        send(QEvent::MouseMove, plot->pointAt(hertz, -12.0));
        send(QEvent::Leave);
        QVERIFY(!plot->cursorPoint());

        press(QStringLiteral("Home"));
        send(QEvent::Leave);
        QCOMPARE(plot->cursorPoint(), std::optional<std::size_t>(0));
    }

    // New data keeps the cursor at its frequency as near as the new grid allows.
    void newDataKeepsTheCursor_data() {
        QTest::addColumn<std::vector<double>>("frequencies");
        QTest::addColumn<QString>("readoutStart");
        QTest::newRow("same grid") << Grid << QStringLiteral("1.00 kHz: High -1.00 dB");
        QTest::newRow("nearest point")
            << std::vector<double>{10.0, 900.0, 40000.0} << QStringLiteral("900 Hz: High -1.00 dB");
        QTest::newRow("fewer points than the index")
            << std::vector<double>{10.0, 20.0} << QStringLiteral("20.0 Hz: High -1.00 dB");
        QTest::newRow("no grid") << std::vector<double>{} << QString();
    }
    void newDataKeepsTheCursor() {
        QFETCH(std::vector<double>, frequencies);
        QFETCH(QString, readoutStart);
        plot->setData(twoCurves());
        press(QStringLiteral("Right"));
        QSignalSpy readouts(plot.get(), &pellix::ResponsePlot::readoutChanged);
        PlotData next;
        next.frequencies = frequencies;
        next.chosen = {{QStringLiteral("High"), flat(-1.0, frequencies.size()), {}}};
        plot->setData(next);
        QVERIFY2(plot->readout().startsWith(readoutStart), qPrintable(plot->readout()));
        QCOMPARE(readouts.size(), 1);
        QCOMPARE(readouts.last().first().toString(), plot->readout());
    }

    // A flat High at 0 dB, a flat Mid (the last curve, so the band's) at -12 dB inside a band
    // from -3 to +3 dB, and only an ideal Mid at -19.5 dB, dashed in the chosen Mid's colour.
    void drawsTheCurvesWhereTheyLie_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void drawsTheCurvesWhereTheyLie() {
        QFETCH(bool, dark);
        if (dark) {
            plot->setPalette(darkPalette());
        }
        PlotData data;
        data.frequencies = Grid;
        data.chosen = {{QStringLiteral("High"), flat(0.0), {}},
                       {QStringLiteral("Mid"), flat(-12.0), {}}};
        data.ideal = {{QStringLiteral("Mid"), flat(-19.5), {}}};
        data.bandLow = flat(-3.0);
        data.bandHigh = flat(3.0);
        plot->setData(data);

        constexpr qreal Ratio = 2;
        const QImage image = plot->toImage(Ratio);
        QCOMPARE(image.size(), plot->size() * Ratio);
        const QColor base = plot->palette().color(QPalette::Base);
        const QColor high = pellix::curveColour(0, base);
        const QColor mid = pellix::curveColour(1, base);
        for (const QColor& colour : {high, mid}) {
            QVERIFY(pellix::contrastRatio(colour, base) >= pellix::VisibleOutlineContrast);
        }
        const auto pixel = [&](double hertz, double decibels) {
            return image.pixel((plot->pointAt(hertz, decibels) * Ratio).toPoint());
        };
        // Between the grid lines, so that only curves and band lie there.
        for (const double hertz : {150.0, 700.0, 7000.0}) {
            QVERIFY2(near(pixel(hertz, 0.0), high), qPrintable(QString::number(hertz)));
            QVERIFY(near(pixel(hertz, -12.0), mid));
            QVERIFY(!near(pixel(hertz, 1.5), base));
            QVERIFY(near(pixel(hertz, 4.5), base));
            QVERIFY(near(pixel(hertz, -16.5), base));
        }
        // Along the dashed line: its colour in the dashes, the background between them.
        const QPoint from = (plot->pointAt(150.0, -19.5) * Ratio).toPoint();
        const QPoint to = (plot->pointAt(700.0, -19.5) * Ratio).toPoint();
        int dashes = 0;
        int gaps = 0;
        for (int x = from.x(); x <= to.x(); ++x) {
            bool inDash = false;
            bool clear = true;
            for (int y = from.y() - 1; y <= from.y() + 1; ++y) {
                inDash = inDash || near(image.pixel(x, y), mid);
                clear = clear && near(image.pixel(x, y), base);
            }
            dashes += inDash ? 1 : 0;
            gaps += clear ? 1 : 0;
        }
        QVERIFY(dashes > 0);
        QVERIFY(gaps > 0);
    }

    // Where a curve rests on a driver's data extended past their ends it is dashed, in its own
    // colour and width, and the legend says what the dashes stand for; a smoothed group delay
    // says how it was read. A flat High at -1.5 dB (between grid lines), extended from 10 kHz (its
    // last two points).
    void drawsTheExtendedPartDashed() {
        PlotData data;
        data.frequencies = Grid;
        data.chosen = {{QStringLiteral("High"), flat(-1.5), {}, {false, false, false, true, true}}};
        data.groupDelay = flat(0.001);
        data.groupDelayNote = QStringLiteral("phase smoothed over 1/3 octave");
        plot->setData(data);

        constexpr qreal Ratio = 2;
        const QImage image = plot->toImage(Ratio);
        const QColor base = plot->palette().color(QPalette::Base);
        const QColor high = pellix::curveColour(0, base);
        // Along the line between the grid lines: its colour throughout where it is measured, the
        // background between its dashes where it is extended.
        const auto along = [&](double fromHertz, double toHertz) {
            const QPoint from = (plot->pointAt(fromHertz, -1.5) * Ratio).toPoint();
            const QPoint to = (plot->pointAt(toHertz, -1.5) * Ratio).toPoint();
            std::pair<int, int> dashesAndGaps{0, 0};
            for (int x = from.x(); x <= to.x(); ++x) {
                bool inDash = false;
                bool clear = true;
                for (int y = from.y() - 1; y <= from.y() + 1; ++y) {
                    inDash = inDash || near(image.pixel(x, y), high);
                    clear = clear && near(image.pixel(x, y), base);
                }
                dashesAndGaps.first += inDash ? 1 : 0;
                dashesAndGaps.second += clear ? 1 : 0;
            }
            return dashesAndGaps;
        };
        const auto [measuredDashes, measuredGaps] = along(110.0, 190.0);
        QVERIFY(measuredDashes > 0);
        QCOMPARE(measuredGaps, 0);
        const auto [extendedDashes, extendedGaps] = along(11e3, 19e3);
        QVERIFY(extendedDashes > 0);
        QVERIFY(extendedGaps > 0);

        const auto legendTexts = [&](bool groupDelay) {
            QStringList texts;
            for (const auto& entry : pellix::plot::sceneFor(data, groupDelay, plot->size(),
                                                            plot->font(), plot->palette())
                                         .legend) {
                texts << entry.text;
            }
            return texts;
        };
        QVERIFY(legendTexts(false).contains(QStringLiteral("extended past the data")));
        QVERIFY(!legendTexts(false).contains(
            QStringLiteral("group delay, phase smoothed over 1/3 octave")));
        QVERIFY(legendTexts(true).contains(
            QStringLiteral("group delay, phase smoothed over 1/3 octave")));
        data.chosen.front().extended.clear();
        QVERIFY(!legendTexts(false).contains(QStringLiteral("extended past the data")));
    }

    // Measured on the drawn pixels: the decade lines and the frame stand 3:1 from the background,
    // the finer lines 1.5:1, and the band can be seen, on the desktop's light palette and on a
    // dark scheme whose mid colour is nearly its background.
    void gridStandsOutFromTheBackground_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark scheme") << true;
    }
    void gridStandsOutFromTheBackground() {
        QFETCH(bool, dark);
        if (dark) {
            QPalette scheme;
            scheme.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
            scheme.setColor(QPalette::Mid, QColor(0x26, 0x26, 0x26));
            scheme.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEC));
            plot->setPalette(scheme);
        }
        // The four outputs below the plot, so that the band takes the sum's colour as it does.
        PlotData data;
        data.frequencies = Grid;
        for (const char* name : {"High", "Mid", "Low", "Sum"}) {
            data.chosen.push_back({QString::fromLatin1(name), flat(-40.0), {}});
        }
        data.bandLow = flat(-12.0);
        data.bandHigh = flat(-6.0);
        plot->setData(data);
        const QImage image = plot->toImage(1);
        const auto colourAt = [&](double hertz, double decibels) {
            return image.pixelColor(plot->pointAt(hertz, decibels).toPoint());
        };
        const QColor background = colourAt(300.0, -1.5);
        QCOMPARE(background, plot->palette().color(QPalette::Base));
        // A line one pixel wide lies at its place or next to it: the strongest of the three.
        const auto lineContrast = [&](double hertz, double decibels, bool upright) {
            const QPoint at = plot->pointAt(hertz, decibels).toPoint();
            double best = 1.0;
            for (int step = -1; step <= 1; ++step) {
                const QPoint near = upright ? at + QPoint(step, 0) : at + QPoint(0, step);
                best = std::max(best, pellix::contrastRatio(image.pixelColor(near), background));
            }
            return best;
        };
        constexpr double FinerLines = 1.5;
        const struct {
            const char* what;
            double ratio;
            double minimum;
        } measured[] = {
            {"frame, left", lineContrast(10.0, -1.5, true), pellix::VisibleOutlineContrast},
            {"frame, top", lineContrast(300.0, 6.0, false), pellix::VisibleOutlineContrast},
            {"decade line", lineContrast(100.0, -1.5, true), pellix::VisibleOutlineContrast},
            {"0 dB line", lineContrast(300.0, 0.0, false), pellix::VisibleOutlineContrast},
            {"200 Hz line", lineContrast(200.0, -1.5, true), FinerLines},
            {"-3 dB line", lineContrast(300.0, -3.0, false), FinerLines},
            {"band", pellix::contrastRatio(colourAt(300.0, -10.5), background), FinerLines},
        };
        for (const auto& line : measured) {
            qInfo("%s: %.2f:1", line.what, line.ratio);
            QVERIFY2(line.ratio >= line.minimum, line.what);
        }
    }

    // The grid, the labels and the legend are kept between paints; what they show must follow
    // the data: a level axis that rises with the curves, and its title.
    void keptLayerFollowsTheLevelAxis_data() {
        QTest::addColumn<double>("raised");
        QTest::addColumn<QString>("title");
        QTest::newRow("the curves rise by 20 dB") << 20.0 << QStringLiteral("Level (dB)");
        QTest::newRow("another title") << 0.0 << QStringLiteral("Level (dB SPL)");
    }
    void keptLayerFollowsTheLevelAxis() {
        QFETCH(double, raised);
        QFETCH(QString, title);
        PlotData data;
        data.frequencies = Grid;
        data.chosen = {{QStringLiteral("Sum"), flat(84.0), {}}};
        data.levelFollowsData = true;
        // Without the focus ring, which only the shown plot has.
        plot->clearFocus();
        plot->setData(data);
        (void)plot->grab();
        data.chosen.front().level = flat(84.0 + raised);
        data.levelTitle = title;
        plot->setData(data);

        pellix::ResponsePlot fresh;
        fresh.resize(plot->size());
        fresh.setData(data);
        QCOMPARE(plot->grab().toImage(), fresh.grab().toImage());
    }

    void showsTheEmptyTextOnlyWithoutCurves_data() {
        QTest::addColumn<bool>("withCurve");
        QTest::newRow("no curve") << false;
        QTest::newRow("a curve") << true;
    }
    void showsTheEmptyTextOnlyWithoutCurves() {
        QFETCH(bool, withCurve);
        PlotData data;
        data.frequencies = Grid;
        data.chosen = {
            {QStringLiteral("High"), withCurve ? flat(-27.0) : std::vector<double>{}, {}}};
        plot->setData(data);
        const QImage without = plot->toImage(1);
        data.emptyText = QStringLiteral("Type the parts' values in the main window");
        plot->setData(data);
        QCOMPARE(plot->toImage(1) != without, !withCurve);
    }
};

PELLIX_UI_TEST_MAIN(ResponsePlotTest)
#include "response_plot_test.moc"
