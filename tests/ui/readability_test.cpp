// What makes the main window readable for everyone: captions that stay readable on dark desktop
// schemes, a focus ring that can be seen, and results a screen reader reads with their captions.
#include "ui/look/contrast.h"
#include "ui/look/focus_ring.h"
#include "ui/main_window/main_window.h"
#include "window_test_fixture.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <memory>

namespace {

// Teal is the window background the focus ring is checked against. LightTeal is how captions()
// finds the caption labels, by exact match of their Window colour, so a caption drawn on any other
// background drops out of that list.
const QColor Teal(0, 128, 128);
const QColor LightTeal(0, 192, 192);
const QColor Black(0, 0, 0);

// Every NameChanged event a screen reader would hear, with the name at that moment.
QStringList heardNames;
// Set only while resultsAreReadWithTheirCaption listens, so recordNameChanges keeps NameChanged
// events from that one label and ignores every other object.
QObject* followed = nullptr;

// Used as Qt's accessibility update handler. It reads the name through the event's interface when
// the event is sent, so heardNames holds the order of names heard, not only the last one.
void recordNameChanges(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged && event->object() == followed) {
        heardNames << event->accessibleInterface()->text(QAccessible::Name);
    }
}

} // namespace

class ReadabilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;
    // The application palette as it was before any test ran, taken once in initTestCase.
    // setDesktopText and cleanup both start from it, so each data row begins from the same desktop
    // scheme.
    QPalette original;

    // Finds a child of the current window by object name through the fixture's childNamed and
    // returns it as T, which is QWidget unless given.
    template <typename T = QWidget> T* control(const char* name) const {
        return pellix::testing::childNamed<T>(*window, name);
    }

    // The labels drawn on light teal: the eight box captions and the twenty row captions.
    QList<QLabel*> captions() const {
        // Scans every QLabel in the window and keeps those whose Window colour equals LightTeal;
        // captionsStayReadable expects 28 of them.
        QList<QLabel*> found;
        for (auto* label : window->findChildren<QLabel*>()) {
            if (label->palette().color(QPalette::Window) == LightTeal) {
                found << label;
            }
        }
        return found;
    }

    // Changes only WindowText, in all colour groups, on a copy of the original palette and
    // installs it for the whole application. processEvents lets the palette-change events reach
    // the widgets before the test reads their palettes.
    void setDesktopText(const QColor& text) {
        QPalette palette = original;
        palette.setColor(QPalette::WindowText, text);
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }

    // The Name a screen reader is given for the widget, read through its accessible interface.
    static QString accessibleName(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }

  private slots:
    void initTestCase() { original = QApplication::palette(); }
    void init() { window = pellix::testing::openMainWindow(); }
    // Destroys the window before restoring the palette and the default locale, which the palette
    // tests and the locale rows change.
    void cleanup() {
        window.reset();
        QApplication::setPalette(original);
        QLocale::setDefault(QLocale::c());
    }

    void contrastRatios_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << Black << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << LightTeal << LightTeal << 1.0;
        QTest::newRow("dark scheme text on the captions")
            << QColor(0xF0, 0xF0, 0xF0) << LightTeal << 1.98;
        QTest::newRow("black on the captions") << Black << LightTeal << 9.30;
        QTest::newRow("order does not matter") << LightTeal << Black << 9.30;
        QTest::newRow("yellow on teal") << QColor(255, 255, 0) << Teal << 4.45;
    }
    void contrastRatios() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // Both sides are rounded to hundredths before comparing, so a computed 9.304 and the
        // expected 9.30 both become 930.
        QCOMPARE(qRound(pellix::contrastRatio(first, second) * 100), qRound(ratio * 100));
    }

    // Desktop text that reaches ReadableTextContrast on LightTeal is shown unchanged; any weaker
    // colour, such as the 2.7:1 bright red, falls back to black.
    void captionsStayReadable_data() {
        QTest::addColumn<QColor>("desktopText");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("black") << Black << Black;
        QTest::newRow("dark red, 5:1") << QColor(120, 10, 10) << QColor(120, 10, 10);
        QTest::newRow("just readable, 4.5:1") << QColor(0, 0, 140) << QColor(0, 0, 140);
        QTest::newRow("bright red, 2.7:1") << QColor(200, 10, 10) << Black;
        QTest::newRow("dark scheme grey") << QColor(0xF0, 0xF0, 0xF0) << Black;
        QTest::newRow("white") << QColor(Qt::white) << Black;
    }
    void captionsStayReadable() {
        QFETCH(QColor, desktopText);
        QFETCH(QColor, shown);
        // Checks the row's expected colour first, so no row can demand a caption colour that is
        // itself unreadable.
        QVERIFY(pellix::contrastRatio(shown, LightTeal) >= pellix::ReadableTextContrast);
        // Collected from the window opened in init, before the palette changes; these cover a
        // change made while the window runs.
        const auto labels = captions();
        QCOMPARE(labels.size(), 28);

        // Set before the window exists, and changed while it runs.
        setDesktopText(desktopText);
        // Built after the new palette is installed, so its captions cover the case where the
        // scheme was set before the window existed.
        pellix::MainWindow fresh;
        for (auto* caption : fresh.findChildren<QLabel*>()) {
            if (caption->palette().color(QPalette::Window) == LightTeal) {
                QCOMPARE(caption->palette().color(QPalette::WindowText), shown);
            }
        }
        for (auto* caption : labels) {
            QCOMPARE(caption->palette().color(QPalette::WindowText), shown);
            // The Inactive group is checked as well, so the captions stay readable while the
            // window is not active.
            QCOMPARE(caption->palette().color(QPalette::Inactive, QPalette::WindowText), shown);
        }
        // The bordered labels keep their own white text.
        QCOMPARE(control("Etiquette6")->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(control("Etiquette46")->palette().color(QPalette::WindowText), QColor(Qt::white));

        // Back to the original scheme, the captions follow it again.
        QApplication::setPalette(original);
        QCoreApplication::processEvents();
        for (auto* caption : labels) {
            QCOMPARE(caption->palette().color(QPalette::WindowText),
                     original.color(QPalette::WindowText));
            QCOMPARE(caption->palette().color(QPalette::Window), LightTeal);
        }
    }

    // The Active group gets the dark-scheme grey, which falls back, and the Inactive group gets
    // the readable dark red, which does not. Etiquette3 must replace only the Active colour, so
    // the choice is made per colour group.
    void onlyTheUnreadableGroupFallsBack() {
        QPalette palette = original;
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
        palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(120, 10, 10));
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const QPalette shown = control("Etiquette3")->palette();
        QCOMPARE(shown.color(QPalette::Active, QPalette::WindowText), Black);
        QCOMPARE(shown.color(QPalette::Inactive, QPalette::WindowText), QColor(120, 10, 10));
    }

    void theFocusRingCanBeSeen_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Texte1", "Texte4", "Texte5", "Texte8", "Command1", "Command2"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void theFocusRingCanBeSeen() {
        QFETCH(QString, name);
        auto* focused = control(qPrintable(name));
        const QRect place = focused->geometry();
        // The geometry is compared before and after focusing, so the ring must not move or resize
        // the control; the pixel positions below rely on place.
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(focused->geometry(), place);

        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto& ring = pellix::FocusRing;
        const int middle = place.center().y();
        const int width = ring.width();
        // Left of the control, outside in: the window's teal, the outer band, the inner band.
        const QColor outside = shot.pixelColor(place.left() - width - 1, middle);
        QCOMPARE(outside, Teal);
        for (int x = place.left() - width; x < place.left(); ++x) {
            const QColor expected = x < place.left() - ring.innerWidth ? ring.outer : ring.inner;
            QCOMPARE(shot.pixelColor(x, middle), expected);
            QCOMPARE(shot.pixelColor(place.right() + place.left() - x, middle), expected);
        }
        // The outer band must stand out from the teal around it.
        QVERIFY(pellix::contrastRatio(ring.outer, outside) >= pellix::VisibleOutlineContrast);
        // Every colour of the control itself stands out from one of the ring's two colours.
        const QImage inside = shot.copy(place);
        // Every pixel inside the control is compared with both ring colours, and the better of the
        // two must reach VisibleOutlineContrast.
        for (int y = 0; y < inside.height(); ++y) {
            for (int x = 0; x < inside.width(); ++x) {
                const QColor colour = inside.pixelColor(x, y);
                const double best = std::max(pellix::contrastRatio(ring.outer, colour),
                                             pellix::contrastRatio(ring.inner, colour));
                QVERIFY2(best >= pellix::VisibleOutlineContrast, qPrintable(colour.name()));
            }
        }
    }

    void theRingIsNoControl() {
        // The frame must be visible while a control has focus, take no focus or mouse events, and
        // add no accessible child.
        auto* frame = window->findChild<pellix::FocusRingFrame*>();
        QVERIFY(frame != nullptr);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->focusPolicy(), Qt::NoFocus);
        QVERIFY(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
        // A screen reader lists the 63 controls and nothing more.
        QCOMPARE(QAccessible::queryAccessibleInterface(window.get())->childCount(), 63);
        // With the focus in no box or button, there is no ring.
        window->setFocus();
        // With focus moved to the window itself and taken from Texte1, no box or button holds it,
        // so the frame must hide.
        control("Texte1")->clearFocus();
        QVERIFY(!frame->isVisible());
    }

    void componentBoxesGiveTheirRange_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("description");
        QTest::newRow("C1") << "Texte1"
                            << "between 4.7 and 10 nF";
        QTest::newRow("C2") << "Texte2"
                            << "between 4.7 and 10 nF";
        QTest::newRow("R1") << "Texte3"
                            << "between 4.7 and 10 kilohms";
        QTest::newRow("R2") << "Texte4"
                            << "between 4.7 and 10 kilohms";
        // The frequency box has no range, so its Description is empty.
        QTest::newRow("frequency") << "Texte5"
                                   << "";
    }
    void componentBoxesGiveTheirRange() {
        QFETCH(QString, box);
        QFETCH(QString, description);
        QCOMPARE(QAccessible::queryAccessibleInterface(control(qPrintable(box)))
                     ->text(QAccessible::Description),
                 description);
    }

    void resultsAreReadWithTheirCaption_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::newRow("point") << QLocale::c() << ".";
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << ",";
    }
    void resultsAreReadWithTheirCaption() {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        // Set before typing, so the results are formatted with this locale's decimal separator;
        // cleanup resets it to C.
        QLocale::setDefault(locale);
        auto* ra1 = control<QLabel>("Etiquette6");
        auto* echo = control<QLabel>("Etiquette5");
        // The label's Name carries its caption even before any result is shown, and it has no
        // Description.
        QCOMPARE(accessibleName(ra1), QStringLiteral("Ra1 (ohms)="));
        QVERIFY(
            QAccessible::queryAccessibleInterface(ra1)->text(QAccessible::Description).isEmpty());

        // Screen readers hear events only while the platform's accessibility is on, as when one
        // runs; Qt offers no public switch for it.
        auto* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        // The platform's accessibility object must exist. setActive(true) turns on the delivery of
        // update events to the installed handler.
        QVERIFY(platform != nullptr);
        platform->setActive(true);
        QAccessible::installUpdateHandler(recordNameChanges);
        heardNames.clear();
        followed = ra1;
        // After typing "10", the label shows only the separator while its Name reads "= 0", so the
        // Name is not a copy of the shown text. Etiquette5 echoes the typed value with the
        // locale's separator.
        QTest::keyClicks(control("Texte1"), QStringLiteral("10"));
        QCOMPARE(ra1->text(), separator);
        QCOMPARE(accessibleName(ra1), QStringLiteral("Ra1 (ohms)= 0"));
        QCOMPARE(accessibleName(echo), QStringLiteral("C1 (nF)= 10") + separator);
        QTest::keyClicks(control("Texte5"), QStringLiteral("500"));
        // The expected result is built with the row's separator, so both locales check the same
        // digits.
        const QString result = QStringLiteral("22507") + separator + QStringLiteral("908");
        QCOMPARE(accessibleName(ra1), QStringLiteral("Ra1 (ohms)= ") + result);
        // The handler is removed and accessibility is switched off before heardNames is checked,
        // so no later event is added to it.
        QAccessible::installUpdateHandler(nullptr);
        platform->setActive(false);
        followed = nullptr;

        // One event for each of the five keystrokes, the last with the name now shown.
        QCOMPARE(heardNames.size(), 5);
        // The first of the five keystrokes (1, 0, 5, 0, 0) already gives "= 0", and the last gives
        // the full result.
        QCOMPARE(heardNames.first(), QStringLiteral("Ra1 (ohms)= 0"));
        QCOMPARE(heardNames.last(), QStringLiteral("Ra1 (ohms)= ") + result);
    }
};

PELLIX_UI_TEST_MAIN(ReadabilityTest)
#include "readability_test.moc"
