#include "assets/resources.h"
#include "calc/section_calculator.h"
#include "pellix/version.h"
#include "ui/main_window/main_form_layout.h"
#include "ui/main_window/main_window.h"
#include "window_test_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

namespace {

using crossover::SectionId;

// The result rows down the right-hand side, in pixels: caption at x 392 (91 wide), value at
// x 488 (97 wide), both 20 high.
struct ResultRow {
    int y;
    const char* caption;
    const char* captionText;
    const char* value;
};

const ResultRow ResultRows[] = {
    {8, "Etiquette2", "C1 (nF)=", "Etiquette5"},
    {32, "Etiquette3", "Ra1 (ohms)=", "Etiquette6"},
    {56, "Etiquette4", "Rb1 (ohms)=", "Etiquette7"},
    {80, "Etiquette9", "Rc1 (ohms)=", "Etiquette11"},
    {104, "Etiquette10", "Rd1 (ohms)=", "Etiquette12"},
    {136, "Etiquette14", "R1 (ohms)=", "Etiquette31"},
    {160, "Etiquette15", "Ca1 (nF)=", "Etiquette32"},
    {184, "Etiquette16", "Cb1 (nF)=", "Etiquette33"},
    {208, "Etiquette17", "Cc1 (nF)=", "Etiquette34"},
    {232, "Etiquette13", "Cd1 (nF)=", "Etiquette35"},
    {264, "Etiquette18", "C2 (nF)=", "Etiquette36"},
    {288, "Etiquette19", "Ra2 (ohms)=", "Etiquette37"},
    {312, "Etiquette20", "Rb2 (ohms)=", "Etiquette38"},
    {336, "Etiquette21", "Rc2 (ohms)=", "Etiquette39"},
    {360, "Etiquette22", "Rd2 (ohms)=", "Etiquette40"},
    {392, "Etiquette23", "R2 (ohms)=", "Etiquette41"},
    {416, "Etiquette24", "Ca2 (nF)=", "Etiquette42"},
    {440, "Etiquette25", "Cb2 (nF)=", "Etiquette43"},
    {464, "Etiquette26", "Cc2 (nF)=", "Etiquette44"},
    {488, "Etiquette27", "Cd2 (nF)=", "Etiquette45"},
};

const QColor Teal(0, 128, 128);
const QColor DarkTeal(0, 64, 64);
const QColor DarkGreen(0, 64, 0);
const QColor LightTeal(0, 192, 192);
const QColor White(255, 255, 255);

enum Flags { B = 1, I = 2, U = 4 };

// The face a font of the given name is drawn in: the named face where it is installed, else the
// substitute Qt finds for it. The window may ask for the substitute directly, but must end up
// with the same face.
QString faceNamed(const QString& name) {
    return QFontInfo(QFont(name)).family();
}

const char* const ValueLabels[] = {"Etiquette5",  "Etiquette6",  "Etiquette7",  "Etiquette11",
                                   "Etiquette12", "Etiquette31", "Etiquette32", "Etiquette33",
                                   "Etiquette34", "Etiquette35", "Etiquette36", "Etiquette37",
                                   "Etiquette38", "Etiquette39", "Etiquette40", "Etiquette41",
                                   "Etiquette42", "Etiquette43", "Etiquette44", "Etiquette45"};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    template <typename T = QWidget> T* control(const char* name) const {
        return pellix::testing::childNamed<T>(*window, name);
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QString caption(const char* name) const { return control<QLabel>(name)->text(); }

    // The five captions of a section as the window shows them.
    crossover::SectionCaptions shown(SectionId id) const {
        return pellix::testing::shownCaptions(
            pellix::testing::findSection(*window, crossover::sectionOf(id)));
    }

    static void typeInto(QLineEdit* target, const QString& keys) {
        target->setFocus();
        QTest::keyClicks(target, keys);
    }

  private slots:
    void init() { window = pellix::testing::openMainWindow(); }
    void cleanup() {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    void theWindow() {
        QCOMPARE(window->objectName(), QStringLiteral("Feuille1"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Pellix v5.0"));
        // The title is fixed text; it must follow the project's version when that moves on.
        QVERIFY2(
            window->windowTitle().endsWith(
                QStringLiteral(" v%1.%2").arg(pellix::version::Major).arg(pellix::version::Minor)),
            "the title's version is not the project's major.minor version");
        QCOMPARE(window->size(), QSize(595, 519));
        QCOMPARE(window->pos(), QPoint(44, 40));
        QCOMPARE(window->palette().color(QPalette::Window), Teal);
        QCOMPARE(QFontInfo(window->font()).family(), faceNamed(QStringLiteral("MS Sans Serif")));
        QCOMPARE(window->font().pointSizeF(), 8.25);
        QVERIFY(window->font().bold());
        const auto sizes = window->windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // Once painted, the window carries every size of the application's icon.
        QTRY_COMPARE(window->windowIcon().availableSizes().size(),
                     static_cast<qsizetype>(pellix::assets::IconSizes.size()));
        QCOMPARE(window->findChildren<QLabel*>().size(), 53);
        QCOMPARE(window->findChildren<QLineEdit*>().size(), 8);
        QCOMPARE(window->findChildren<QPushButton*>().size(), 2);
    }

    // The window lends the application its own font while it makes its controls. Afterwards the
    // application's font is the desktop's, and a theme change still brings the desktop's back,
    // which Qt leaves undone once a program has set the font.
    void applicationFontStaysTheDesktops() {
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QCOMPARE(QApplication::font(), desktop);
        const QFont stale(QStringLiteral("Serif"), 23);
        QGuiApplication::setFont(stale);
        QCOMPARE(QApplication::font(), stale);
        QEvent themeChange(QEvent::ThemeChange);
        QApplication::sendEvent(window.get(), &themeChange);
        QCOMPARE(QApplication::font(), desktop);
    }

    void controls_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QColor>("background"); // invalid: not set by the window
        QTest::addColumn<QColor>("foreground"); // invalid: the palette's window text

        const QString label = QStringLiteral("QLabel");
        const QString edit = QStringLiteral("QLineEdit");
        const QString button = QStringLiteral("QPushButton");
        const QString ms = QStringLiteral("MS Sans Serif");
        const QString arial = QStringLiteral("Arial");
        const QColor none;

        QTest::newRow("Etiquette46")
            << label << "Morlaven Audio Active Filter" << QRect(8, 8, 247, 25) << arial << 14.25
            << (B | I | U) << DarkTeal << White;
        QTest::newRow("Etiquette8")
            << label << "Linkwitz-Riley 24db/octave" << QRect(107, 40, 253, 25) << arial << 14.25
            << (B | I | U) << DarkTeal << White;
        QTest::newRow("Etiquette52")
            << label << "Enter Values For C1 and C2: (between 4.7 nF and 10 nF inclusively):"
            << QRect(8, 104, 353, 33) << ms << 9.75 << (B | U) << DarkTeal << White;
        QTest::newRow("Etiquette53")
            << label << "Enter Values For R1 and R2: (between 4.7K and 10K inclusively):"
            << QRect(8, 192, 353, 33) << ms << 9.75 << (B | U) << DarkTeal << White;
        QTest::newRow("Etiquette54")
            << label << "Enter Cut-Off Frequencies:" << QRect(8, 280, 195, 16) << ms << 9.75
            << (B | U) << DarkTeal << White;

        struct Input {
            const char* box;
            QRect boxRect;
            QColor boxColour;
            qreal boxPoints;
            const char* label;
            const char* caption;
            QRect labelRect;
        };
        const Input inputs[] = {
            {"Texte1",
             {104, 144, 65, 24},
             DarkTeal,
             9.75,
             "Etiquette47",
             "C1 (nF)=",
             {8, 144, 89, 25}},
            {"Texte2",
             {296, 144, 65, 24},
             DarkTeal,
             9.75,
             "Etiquette48",
             "C2 (nF)=",
             {200, 144, 89, 25}},
            {"Texte3",
             {104, 232, 65, 24},
             DarkTeal,
             9.75,
             "Etiquette49",
             "R1 (Kohms)=",
             {8, 232, 89, 25}},
            {"Texte4",
             {296, 232, 65, 24},
             DarkTeal,
             9.75,
             "Etiquette50",
             "R2 (Kohms)=",
             {200, 232, 89, 25}},
            {"Texte5",
             {160, 304, 65, 25},
             DarkGreen,
             8.25,
             "Etiquette1",
             "HighPass (Hz)=",
             {8, 304, 145, 25}},
            {"Texte6",
             {160, 336, 65, 25},
             DarkGreen,
             8.25,
             "Etiquette30",
             "Mid-LowPass (Hz)=",
             {8, 336, 145, 25}},
            {"Texte7",
             {160, 368, 65, 25},
             DarkTeal,
             8.25,
             "Etiquette29",
             "Mid-HighPass (Hz)=",
             {8, 368, 145, 25}},
            {"Texte8",
             {160, 400, 65, 25},
             DarkTeal,
             8.25,
             "Etiquette28",
             "LowPass (Hz)=",
             {8, 400, 145, 25}},
        };
        for (const auto& input : inputs) {
            QTest::newRow(input.box) << edit << QString() << input.boxRect << ms << input.boxPoints
                                     << int(B) << input.boxColour << White;
            QTest::newRow(input.label) << label << input.caption << input.labelRect << ms << 9.75
                                       << int(B) << LightTeal << none;
        }
        for (const auto& row : ResultRows) {
            QTest::newRow(row.caption) << label << row.captionText << QRect(392, row.y, 91, 20)
                                       << ms << 9.75 << int(B) << LightTeal << none;
            QTest::newRow(row.value) << label << QString() << QRect(488, row.y, 97, 20) << ms
                                     << 9.75 << int(B) << DarkTeal << White;
        }
        QTest::newRow("Command2") << button << "Open Schematic" << QRect(232, 360, 129, 65) << ms
                                  << 12.0 << (B | U) << none << none;
        QTest::newRow("Command1") << button << "Exit" << QRect(8, 456, 353, 33) << ms << 12.0
                                  << (B | U) << none << none;
    }

    void controls() {
        QFETCH(QString, className);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(int, flags);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);

        auto* widget = control(QTest::currentDataTag());
        QCOMPARE(widget->metaObject()->className(), className);
        QCOMPARE(widget->parentWidget(), window.get());
        QVariant shownText = widget->property("text");
        QCOMPARE(shownText.toString(), text);

        auto* label = qobject_cast<QLabel*>(widget);
        const bool sizesToText = label != nullptr && label->font().italic();
        if (sizesToText) {
            // A heading keeps its corner and takes the size its text needs.
            QCOMPARE(widget->pos(), geometry.topLeft());
            QCOMPARE(widget->size(), label->sizeHint());
        } else {
            QCOMPARE(widget->geometry(), geometry);
        }
        QVERIFY(window->rect().contains(widget->geometry()));

        const QFont font = widget->font();
        QCOMPARE(QFontInfo(font).family(), faceNamed(family));
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.bold(), (flags & B) != 0);
        QCOMPARE(font.italic(), (flags & I) != 0);
        QCOMPARE(font.underline(), (flags & U) != 0);

        const auto backgroundRole =
            qobject_cast<QLineEdit*>(widget) != nullptr ? QPalette::Base : QPalette::Window;
        const auto foregroundRole =
            qobject_cast<QLineEdit*>(widget) != nullptr ? QPalette::Text : QPalette::WindowText;
        if (background.isValid()) {
            QCOMPARE(widget->palette().color(backgroundRole), background);
        }
        const QColor expectedForeground =
            foreground.isValid() ? foreground : QApplication::palette().color(QPalette::WindowText);
        if (className != QStringLiteral("QPushButton")) {
            QCOMPARE(widget->palette().color(foregroundRole), expectedForeground);
        }
        if (label != nullptr) {
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            const bool bordered = label->frameShape() != QFrame::NoFrame;
            QCOMPARE(bordered, background == DarkTeal && !text.startsWith(QStringLiteral("Enter")));
        }
    }

    void theWindowTextFollowsThePalette() {
        const QPalette original = QApplication::palette();
        QPalette palette = original;
        // Dark enough to read on the captions' light teal (5:1); a lighter one gives way to black.
        palette.setColor(QPalette::WindowText, QColor(120, 10, 10));
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const QColor rowText = control("Etiquette3")->palette().color(QPalette::WindowText);
        const QColor boxCaption = control("Etiquette1")->palette().color(QPalette::WindowText);
        const QColor valueText = control("Etiquette6")->palette().color(QPalette::WindowText);
        QApplication::setPalette(original);
        QCOMPARE(rowText, QColor(120, 10, 10));
        QCOMPARE(boxCaption, QColor(120, 10, 10));
        QCOMPARE(valueText, White);
    }

    void everyCaptionFits() {
        // The substitutes must stand in for the missing faces, and every caption must fit the
        // control it sits in.
        QCOMPARE(QFontInfo(control("Etiquette3")->font()).family(),
                 QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(control("Etiquette46")->font()).family(),
                 QStringLiteral("Liberation Sans"));
        for (auto* label : window->findChildren<QLabel*>()) {
            const QFontMetrics metrics(label->font());
            const QRect room = label->contentsRect();
            const QRect needed = metrics.boundingRect(
                room, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                label->text());
            QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                     qPrintable(label->objectName()));
        }
        for (auto* button : window->findChildren<QPushButton*>()) {
            const QFontMetrics metrics(button->font());
            QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - 2,
                     qPrintable(button->objectName()));
        }
        auto* wrapped = control<QLabel>("Etiquette52");
        QVERIFY(QFontMetrics(wrapped->font()).horizontalAdvance(wrapped->text()) >
                wrapped->width());
    }

    void startState() {
        for (auto* line : window->findChildren<QLineEdit*>()) {
            QVERIFY(line->text().isEmpty());
        }
        for (const char* name : ValueLabels) {
            QVERIFY2(caption(name).isEmpty(), name);
        }
        QCOMPARE(QApplication::focusWidget(), box("Texte1"));
    }

    void everyKeystrokeUpdates_data() {
        QTest::addColumn<SectionId>("section");
        QTest::addColumn<QString>("componentBox");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("frequencyBox");
        QTest::addColumn<QString>("frequency");
        QTest::newRow("HighPass") << SectionId::HighPass << "Texte1"
                                  << "10"
                                  << "Texte5"
                                  << "250";
        QTest::newRow("MidLowPass") << SectionId::MidLowPass << "Texte3"
                                    << "4.7"
                                    << "Texte6"
                                    << "2500";
        QTest::newRow("MidHighPass") << SectionId::MidHighPass << "Texte2"
                                     << "4.7"
                                     << "Texte7"
                                     << "-100";
        QTest::newRow("LowPass") << SectionId::LowPass << "Texte4"
                                 << "10"
                                 << "Texte8"
                                 << "0.3";
        QTest::newRow("letters") << SectionId::HighPass << "Texte1"
                                 << "4.7nF"
                                 << "Texte5"
                                 << "3k";
    }

    void everyKeystrokeUpdates() {
        QFETCH(SectionId, section);
        QFETCH(QString, componentBox);
        QFETCH(QString, component);
        QFETCH(QString, frequencyBox);
        QFETCH(QString, frequency);
        auto* componentEdit = box(qPrintable(componentBox));
        auto* frequencyEdit = box(qPrintable(frequencyBox));

        for (qsizetype typed = 1; typed <= component.size(); ++typed) {
            QTest::keyClick(componentEdit, component.at(typed - 1).toLatin1());
            QCOMPARE(shown(section),
                     crossover::componentEdited(section, component.left(typed).toStdString(), "."));
        }
        for (qsizetype typed = 1; typed <= frequency.size(); ++typed) {
            QTest::keyClick(frequencyEdit, frequency.at(typed - 1).toLatin1());
            QCOMPARE(shown(section),
                     crossover::frequencyEdited(section, component.toStdString(),
                                                frequency.left(typed).toStdString(), "."));
        }
        for (qsizetype left = frequency.size() - 1; left >= 0; --left) {
            QTest::keyClick(frequencyEdit, Qt::Key_Backspace);
            QCOMPARE(frequencyEdit->text(), frequency.left(left));
            QCOMPARE(shown(section),
                     crossover::frequencyEdited(section, component.toStdString(),
                                                frequency.left(left).toStdString(), "."));
        }
        // The other sections never ran.
        for (const auto& other : crossover::SectionTable) {
            if (other.id != section) {
                const auto names = pellix::layout::sectionNames(other.id);
                QVERIFY(caption(names.labels[crossover::EchoSlot]).isEmpty());
            }
        }
    }

    void workedFigures() {
        typeInto(box("Texte1"), QStringLiteral("10"));
        typeInto(box("Texte5"), QStringLiteral("500"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("10."));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("22507.908"));
        QCOMPARE(caption("Etiquette7"), QStringLiteral("45015.816"));
        QCOMPARE(caption("Etiquette11"), QStringLiteral("22507.908"));
        QCOMPARE(caption("Etiquette12"), QStringLiteral("45015.816"));
        typeInto(box("Texte3"), QStringLiteral("10"));
        typeInto(box("Texte6"), QStringLiteral("500"));
        QCOMPARE(caption("Etiquette31"), QStringLiteral("10000."));
        QCOMPARE(caption("Etiquette32"), QStringLiteral("45.015816"));
        QCOMPARE(caption("Etiquette33"), QStringLiteral("22.507908"));
    }

    void pasteAndCut() {
        QApplication::clipboard()->setText(QStringLiteral("4.7"));
        auto* c1 = box("Texte1");
        c1->setFocus();
        QTest::keyClick(c1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c1->text(), QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("4.7"));
        QApplication::clipboard()->setText(QStringLiteral("3000"));
        auto* highPass = box("Texte5");
        highPass->setFocus();
        QTest::keyClick(highPass, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caption("Etiquette6"), QStringLiteral("7981.528"));
        QTest::keyClick(highPass, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(highPass, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(highPass->text().isEmpty());
        QCOMPARE(caption("Etiquette5"), QStringLiteral("."));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("."));
    }

    void theLastChangeWinsTheEcho() {
        typeInto(box("Texte1"), QStringLiteral("10"));
        typeInto(box("Texte5"), QStringLiteral("500"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("10."));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("22507.908"));

        // Editing C1 echoes it and zeroes the results; the frequency box keeps its text.
        auto* c1 = box("Texte1");
        c1->selectAll();
        typeInto(c1, QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("."));
        QCOMPARE(box("Texte5")->text(), QStringLiteral("500"));

        // An empty component box fails the frequency's test, so the echo shows zero too.
        c1->clear();
        QCOMPARE(caption("Etiquette5"), QStringLiteral("."));
        typeInto(box("Texte5"), QStringLiteral("0"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("."));
        c1->setText(QStringLiteral("10"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("10."));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("."));
    }

    void focusWalk() {
        const QStringList expected{"Texte2", "Texte3", "Texte4", "Command1", "Texte5",
                                   "Texte6", "Texte7", "Texte8", "Command2", "Texte1"};
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void resultsUseTheLocalesSeparator() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        typeInto(box("Texte3"), QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette31"), QStringLiteral("4700,"));
        typeInto(box("Texte6"), QStringLiteral("2500"));
        QCOMPARE(caption("Etiquette32"), QStringLiteral("19,155666"));
        QCOMPARE(caption("Etiquette33"), QStringLiteral("9,577833"));
        // The comma key types the point the boxes read; a pasted comma still ends the number.
        typeInto(box("Texte1"), QStringLiteral("4,7"));
        QCOMPARE(box("Texte1")->text(), QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("4,7"));
        QApplication::clipboard()->setText(QStringLiteral("4,7"));
        box("Texte2")->setFocus();
        QTest::keyClick(box("Texte2"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caption("Etiquette36"), QStringLiteral("4,"));
    }

    void screenReadersReadTheWindow() {
        auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name(box("Texte1")), QStringLiteral("C1 (nF)="));
        QCOMPARE(name(box("Texte8")), QStringLiteral("LowPass (Hz)="));
        QCOMPARE(name(control("Command2")), QStringLiteral("Open Schematic"));
        typeInto(box("Texte1"), QStringLiteral("10"));
        typeInto(box("Texte5"), QStringLiteral("500"));
        auto* ra1 = control("Etiquette6");
        QCOMPARE(name(ra1), QStringLiteral("Ra1 (ohms)= 22507.908"));
        // The caption is no longer the description: a reader hears the standard parts there,
        // from the label's tooltip.
        QCOMPARE(QAccessible::queryAccessibleInterface(ra1)->text(QAccessible::Description),
                 ra1->toolTip());
        QVERIFY(ra1->toolTip().startsWith(QStringLiteral("Ra1 = 22507.908")));
    }
};

PELLIX_UI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
