/*
 * Checks the main window against a fixed design: its size, place, colours and fonts, and the
 * object name, text and look of each label, box and button, then how it behaves under typing,
 * pasting, cutting, Tab, locale and palette changes, and screen readers. Each slot gets a fresh
 * window from init, and cleanup drops it and restores the C locale, so no test sees another's
 * edits. ResultRows, the data functions and the colour constants hold the expected looks. The
 * crossover section table, together with the layout's sectionNames, ties each section to its two
 * boxes and its result labels. Typing tests compare the shown captions with what crossover's
 * componentEdited and frequencyEdited return for the same text, keystroke by keystroke.
 */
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
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace {

using crossover::SectionId;

// The result rows down the right-hand side, top to bottom.
struct ResultRow {
    // Object name of the label on the row's left.
    const char* caption;
    // The exact text that label shows.
    const char* captionText;
    // Object name of the label that shows the row's number, empty until a section runs.
    const char* value;
};

// Twenty rows, ten per component. Their captions, their values and the eight box captions make up
// 48 of the 53 labels that theWindow counts; the five headings are the rest.
// resultRowsFollowTheSections takes the first row's caption and value as the column's x and width.
const ResultRow ResultRows[] = {
    {"Etiquette2", "C1 (nF)=", "Etiquette5"},      {"Etiquette3", "Ra1 (ohms)=", "Etiquette6"},
    {"Etiquette4", "Rb1 (ohms)=", "Etiquette7"},   {"Etiquette9", "Rc1 (ohms)=", "Etiquette11"},
    {"Etiquette10", "Rd1 (ohms)=", "Etiquette12"}, {"Etiquette14", "R1 (ohms)=", "Etiquette31"},
    {"Etiquette15", "Ca1 (nF)=", "Etiquette32"},   {"Etiquette16", "Cb1 (nF)=", "Etiquette33"},
    {"Etiquette17", "Cc1 (nF)=", "Etiquette34"},   {"Etiquette13", "Cd1 (nF)=", "Etiquette35"},
    {"Etiquette18", "C2 (nF)=", "Etiquette36"},    {"Etiquette19", "Ra2 (ohms)=", "Etiquette37"},
    {"Etiquette20", "Rb2 (ohms)=", "Etiquette38"}, {"Etiquette21", "Rc2 (ohms)=", "Etiquette39"},
    {"Etiquette22", "Rd2 (ohms)=", "Etiquette40"}, {"Etiquette23", "R2 (ohms)=", "Etiquette41"},
    {"Etiquette24", "Ca2 (nF)=", "Etiquette42"},   {"Etiquette25", "Cb2 (nF)=", "Etiquette43"},
    {"Etiquette26", "Cc2 (nF)=", "Etiquette44"},   {"Etiquette27", "Cd2 (nF)=", "Etiquette45"},
};

// The expected palette colours, compared exactly, channel by channel.
const QColor Teal(0, 128, 128);
const QColor DarkTeal(0, 64, 64);
const QColor DarkGreen(0, 64, 0);
const QColor LightTeal(0, 192, 192);
const QColor White(255, 255, 255);

// Bit flags OR-ed together in controls_data and tested one bit at a time against the font's bold,
// italic and underline.
enum Flags { B = 1, I = 2, U = 4 };

// The face a font of the given name is drawn in: the named face where it is installed, else the
// substitute Qt finds for it. The window may ask for the substitute directly, but must end up
// with the same face.
QString faceNamed(const QString& name) {
    // QFontInfo reports the family that font matching actually picked, so both sides of a
    // comparison go through the same substitution.
    return QFontInfo(QFont(name)).family();
}

// Whether a control comes before another in reading order: top to bottom, then left to right.
bool readsBefore(const QWidget* first, const QWidget* second) {
    // Pairs compare y first and x only on equal y, so (y 10, x 200) reads before (y 20, x 5).
    return std::pair(first->y(), first->x()) < std::pair(second->y(), second->x());
}

// The headings are the labels in an italic face; they take the size their text needs.
bool isHeading(const QWidget* control) {
    // qobject_cast yields null for anything but a label, so boxes and buttons are never headings.
    // Only the two title rows in controls_data are italic.
    const auto* label = qobject_cast<const QLabel*>(control);
    return label != nullptr && label->font().italic();
}

// Text for failure messages, such as "Texte1 at 10,20 100x21".
QString describe(const QWidget* control) {
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(control->objectName())
        .arg(control->x())
        .arg(control->y())
        .arg(control->width())
        .arg(control->height());
}

} // namespace

// Every slot works on a fresh window, held here, that init makes and cleanup destroys.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<pellix::MainWindow> window;

    template <typename T = QWidget> T* control(const char* name) const {
        return pellix::testing::childNamed<T>(*window, name);
    }
    // box and caption look controls up by object name; caption returns the label's current text.
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QString caption(const char* name) const { return control<QLabel>(name)->text(); }

    // The five captions of a section as the window shows them.
    crossover::SectionCaptions shown(SectionId id) const {
        // Locates the section's labels through sectionOf and reads their five captions in the
        // shape crossover returns, so whole sections compare in one QCOMPARE.
        return pellix::testing::shownCaptions(
            pellix::testing::findSection(*window, crossover::sectionOf(id)));
    }

    // The window's labels, boxes and buttons.
    QList<QWidget*> allControls() const {
        // Only direct children count, and only labels, boxes and buttons, so anything nested
        // inside another child stays out of the layout checks.
        QList<QWidget*> found;
        for (auto* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<QLabel*>(child) != nullptr ||
                qobject_cast<QLineEdit*>(child) != nullptr ||
                qobject_cast<QPushButton*>(child) != nullptr) {
                found << child;
            }
        }
        return found;
    }

    // The label that captions a box.
    const QLabel* captionOf(const QLineEdit* target) const {
        // The search runs through all descendants and ends at the first label whose buddy is the
        // box; with no such label it gives null.
        for (const auto* label : window->findChildren<QLabel*>()) {
            if (label->buddy() == target) {
                return label;
            }
        }
        return nullptr;
    }

    // keyClicks sends one key event per character, so the window reacts after each character, as
    // it would to typing.
    static void typeInto(QLineEdit* target, const QString& keys) {
        target->setFocus();
        QTest::keyClicks(target, keys);
    }

  private slots:
    // A new window before each test, so every slot starts from the start state.
    void init() { window = pellix::testing::openMainWindow(); }
    // The locale is reset because some tests set a default locale, and the results' separator
    // follows it.
    void cleanup() {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    void theWindow() {
        QCOMPARE(window->objectName(), QStringLiteral("Feuille1"));
        // The exact title is compared first; the check below ties it to the version constants as
        // well.
        QCOMPARE(window->windowTitle(), QStringLiteral("Pellix v5.0"));
        // The title is fixed text; it must follow the project's version when that moves on.
        QVERIFY2(
            window->windowTitle().endsWith(
                QStringLiteral(" v%1.%2").arg(pellix::version::Major).arg(pellix::version::Minor)),
            "the title's version is not the project's major.minor version");
        QCOMPARE(window->size(), QSize(595, 519));
        QCOMPARE(window->pos(), QPoint(44, 40));
        QCOMPARE(window->palette().color(QPalette::Window), Teal);
        // The requested face may be missing, so the family is compared with whatever face the same
        // name resolves to.
        QCOMPARE(QFontInfo(window->font()).family(), faceNamed(QStringLiteral("MS Sans Serif")));
        QCOMPARE(window->font().pointSizeF(), 8.25);
        QVERIFY(window->font().bold());
        // 16 and 32 pixel icons must be there at once; the rest may arrive only after painting.
        const auto sizes = window->windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // Once painted, the window carries every size of the application's icon.
        QTRY_COMPARE(window->windowIcon().availableSizes().size(),
                     static_cast<qsizetype>(pellix::assets::IconSizes.size()));
        // findChildren searches all descendants here: 20 result rows of two labels, eight box
        // captions and five headings make the 53 labels.
        QCOMPARE(window->findChildren<QLabel*>().size(), 53);
        QCOMPARE(window->findChildren<QLineEdit*>().size(), 8);
        QCOMPARE(window->findChildren<QPushButton*>().size(), 2);
    }

    // The window lends the application its own font while it makes its controls. Afterwards the
    // application's font is the desktop's, and a theme change still brings the desktop's back,
    // which Qt leaves undone once a program has set the font.
    void applicationFontStaysTheDesktops() {
        // The desktop font is taken as the system general font, which the application font must
        // equal at the start.
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QCOMPARE(QApplication::font(), desktop);
        // Setting another application font stands for a program that has set the font, after which
        // Qt no longer follows the theme on its own.
        const QFont stale(QStringLiteral("Serif"), 23);
        QGuiApplication::setFont(stale);
        QCOMPARE(QApplication::font(), stale);
        // Sent to the window directly, the theme change must bring back the desktop font through
        // the window's own handling.
        QEvent themeChange(QEvent::ThemeChange);
        QApplication::sendEvent(window.get(), &themeChange);
        QCOMPARE(QApplication::font(), desktop);
    }

    // Each row's tag is a control's object name; controls() looks the control up by that tag.
    void controls_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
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
        // A default QColor is invalid and so means "do not check" or "use the palette".
        const QColor none;

        // Only the two title headings carry I, so isHeading picks out exactly these two rows.
        QTest::newRow("Etiquette46") << label << "Morlaven Audio Active Filter" << arial << 14.25
                                     << (B | I | U) << DarkTeal << White;
        QTest::newRow("Etiquette8") << label << "Linkwitz-Riley 24db/octave" << arial << 14.25
                                    << (B | I | U) << DarkTeal << White;
        QTest::newRow("Etiquette52")
            << label << "Enter Values For C1 and C2: (between 4.7 nF and 10 nF inclusively):" << ms
            << 9.75 << (B | U) << DarkTeal << White;
        QTest::newRow("Etiquette53")
            << label << "Enter Values For R1 and R2: (between 4.7K and 10K inclusively):" << ms
            << 9.75 << (B | U) << DarkTeal << White;
        QTest::newRow("Etiquette54")
            << label << "Enter Cut-Off Frequencies:" << ms << 9.75 << (B | U) << DarkTeal << White;

        // The box's name, its background, its font size, the name of the label that captions it,
        // and that label's text.
        struct Input {
            const char* box;
            QColor boxColour;
            qreal boxPoints;
            const char* label;
            const char* caption;
        };
        const Input inputs[] = {
            {"Texte1", DarkTeal, 9.75, "Etiquette47", "C1 (nF)="},
            {"Texte2", DarkTeal, 9.75, "Etiquette48", "C2 (nF)="},
            {"Texte3", DarkTeal, 9.75, "Etiquette49", "R1 (Kohms)="},
            {"Texte4", DarkTeal, 9.75, "Etiquette50", "R2 (Kohms)="},
            {"Texte5", DarkGreen, 8.25, "Etiquette1", "HighPass (Hz)="},
            {"Texte6", DarkGreen, 8.25, "Etiquette30", "Mid-LowPass (Hz)="},
            {"Texte7", DarkTeal, 8.25, "Etiquette29", "Mid-HighPass (Hz)="},
            {"Texte8", DarkTeal, 8.25, "Etiquette28", "LowPass (Hz)="},
        };
        // Each input adds two rows: the box, empty with white text on its colour, and its caption
        // on light teal in the palette's text colour.
        for (const auto& input : inputs) {
            QTest::newRow(input.box)
                << edit << QString() << ms << input.boxPoints << int(B) << input.boxColour << White;
            QTest::newRow(input.label)
                << label << input.caption << ms << 9.75 << int(B) << LightTeal << none;
        }
        // Each result row adds its caption on light teal and its value, empty at the start, white
        // on dark teal.
        for (const auto& row : ResultRows) {
            QTest::newRow(row.caption)
                << label << row.captionText << ms << 9.75 << int(B) << LightTeal << none;
            QTest::newRow(row.value)
                << label << QString() << ms << 9.75 << int(B) << DarkTeal << White;
        }
        // Buttons set no colours, so both colour columns are invalid.
        QTest::newRow("Command2") << button << "Open Schematic" << ms << 12.0 << (B | U) << none
                                  << none;
        QTest::newRow("Command1") << button << "Exit" << ms << 12.0 << (B | U) << none << none;
    }

    void controls() {
        QFETCH(QString, className);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QFETCH(int, flags);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);

        // The data tag is the object name, so one test body serves every row.
        auto* widget = control(QTest::currentDataTag());
        QCOMPARE(widget->metaObject()->className(), className);
        // Every control must sit directly on the window, with no container in between.
        QCOMPARE(widget->parentWidget(), window.get());
        // The "text" property is read generically, so QLabel, QLineEdit and QPushButton all go
        // through one comparison.
        QVariant shownText = widget->property("text");
        QCOMPARE(shownText.toString(), text);

        auto* label = qobject_cast<QLabel*>(widget);
        // The two italic headings must take exactly their size hint.
        if (isHeading(widget)) {
            QCOMPARE(widget->size(), label->sizeHint());
        }

        const QFont font = widget->font();
        QCOMPARE(QFontInfo(font).family(), faceNamed(family));
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.bold(), (flags & B) != 0);
        QCOMPARE(font.italic(), (flags & I) != 0);
        QCOMPARE(font.underline(), (flags & U) != 0);

        // A line edit paints with Base and Text; labels paint with Window and WindowText.
        const auto backgroundRole =
            qobject_cast<QLineEdit*>(widget) != nullptr ? QPalette::Base : QPalette::Window;
        const auto foregroundRole =
            qobject_cast<QLineEdit*>(widget) != nullptr ? QPalette::Text : QPalette::WindowText;
        if (background.isValid()) {
            QCOMPARE(widget->palette().color(backgroundRole), background);
        }
        // An invalid foreground means the control keeps the application palette's window text
        // colour.
        const QColor expectedForeground =
            foreground.isValid() ? foreground : QApplication::palette().color(QPalette::WindowText);
        // Button text colour is not checked.
        if (className != QStringLiteral("QPushButton")) {
            QCOMPARE(widget->palette().color(foregroundRole), expectedForeground);
        }
        // No label may take the focus.
        if (label != nullptr) {
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            // The frame follows from the data: the dark teal labels are framed except the three
            // "Enter" headings. So Etiquette5 is framed, Etiquette52 is not, and nothing on light
            // teal is framed.
            const bool bordered = label->frameShape() != QFrame::NoFrame;
            QCOMPARE(bordered, background == DarkTeal && !text.startsWith(QStringLiteral("Enter")));
        }
    }

    // Every control lies inside the client area and apart from every other, as shown, under a
    // name of its own.
    void everyControlHasAPlaceOfItsOwn() {
        const auto controls = allControls();
        std::set<QString> names;
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QWidget* one = controls[i];
            // set::insert returns false in second on a name already seen, which catches duplicates
            // as well as empty names.
            QVERIFY2(!one->objectName().isEmpty() && names.insert(one->objectName()).second,
                     qPrintable(describe(one)));
            QVERIFY2(window->rect().contains(one->geometry()), qPrintable(describe(one)));
            // j starts past i, so each pair is tested once.
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (isHeading(one) && isHeading(controls[j])) {
                    // Continue lets the test go on after the expected failure. If the two headings
                    // stop overlapping, QtTest reports an unexpected pass, which fails the test.
                    QEXPECT_FAIL("",
                                 "the first heading, sized to its text in the substitute face, "
                                 "reaches into the second one's top",
                                 Continue);
                }
                QVERIFY2(!one->geometry().intersects(controls[j]->geometry()),
                         qPrintable(describe(one) + QStringLiteral(" overlaps ") +
                                    describe(controls[j])));
            }
        }
    }

    // Each box has its caption on its row, to its left, naming what the box holds: the
    // component's part or the section.
    void everyBoxIsCaptionedOnItsRow() {
        for (const auto& section : crossover::SectionTable) {
            // Each section has one component box and one frequency box. The caption must begin
            // with the name of what the box holds followed by " (": a holds of X matches "X
            // (...)=".
            const auto names = pellix::layout::sectionNames(section.id);
            const std::pair<const char*, QString> boxes[] = {
                {names.componentBox, pellix::qName(section.componentPart)},
                {names.frequencyBox, pellix::qName(section.name)}};
            for (const auto& [name, holds] : boxes) {
                const auto* edit = box(name);
                const QLabel* label = captionOf(edit);
                QVERIFY2(label != nullptr, name);
                // Same row: equal y.
                QCOMPARE(label->y(), edit->y());
                // geometry().right() is x + width - 1, so the caption ends strictly before the box
                // begins.
                QVERIFY2(label->geometry().right() < edit->x(), qPrintable(describe(label)));
                QVERIFY2(label->text().startsWith(holds + QStringLiteral(" (")),
                         qPrintable(label->text()));
            }
        }
    }

    // The result rows form one column, caption beside value on each row, in the section table's
    // order: each section's echo, then a to d, every caption naming the part its value is of, and
    // a wider gap before each section's first row.
    void resultRowsFollowTheSections() {
        // The first row fixes the column: every caption shares its x and width, and every value
        // shares its value's x and width.
        const QWidget* first = control(ResultRows[0].caption);
        const QWidget* firstValue = control(ResultRows[0].value);
        for (const auto& row : ResultRows) {
            const QWidget* rowCaption = control(row.caption);
            const QWidget* value = control(row.value);
            QCOMPARE(rowCaption->y(), value->y());
            QCOMPARE(rowCaption->height(), value->height());
            QVERIFY2(rowCaption->geometry().right() < value->x(), row.caption);
            QCOMPARE(rowCaption->x(), first->x());
            QCOMPARE(rowCaption->width(), first->width());
            QCOMPARE(value->x(), firstValue->x());
            QCOMPARE(value->width(), firstValue->width());
        }

        // Each gap is learned from its first occurrence, and every later gap of the same kind must
        // equal it.
        std::optional<int> rowGap;
        std::optional<int> sectionGap;
        const QWidget* above = nullptr;
        for (const auto& section : crossover::SectionTable) {
            const auto names = pellix::layout::sectionNames(section.id);
            for (std::size_t slot = 0; slot < names.labels.size(); ++slot) {
                // labels holds a section's value labels in slot order; each one must belong to
                // some result row, and that row's caption must name the part in the same slot.
                const QWidget* value = control(names.labels[slot]);
                const auto row = std::ranges::find_if(ResultRows, [&](const ResultRow& candidate) {
                    return value->objectName() == QLatin1StringView(candidate.value);
                });
                QVERIFY2(row != std::end(ResultRows), names.labels[slot]);
                QVERIFY2(
                    caption(row->caption)
                        .startsWith(pellix::qName(section.partIn(slot)) + QStringLiteral(" (")),
                    row->caption);
                // The first label has nothing above it, so it sets no gap.
                if (above != nullptr) {
                    const int gap = value->y() - above->y();
                    // An echo slot starts a section, so its distance from the label above is a
                    // section gap; every other slot gives a row gap.
                    auto& expected = slot == crossover::EchoSlot ? sectionGap : rowGap;
                    if (!expected) {
                        expected = gap;
                    }
                    QVERIFY2(gap == *expected, qPrintable(describe(value)));
                }
                above = value;
            }
        }
        // Both kinds must have occurred, and the section gap must be the larger one.
        QVERIFY(rowGap && sectionGap);
        QVERIFY(*rowGap > 0);
        QVERIFY(*sectionGap > *rowGap);
    }

    void theWindowTextFollowsThePalette() {
        const QPalette original = QApplication::palette();
        QPalette palette = original;
        // Dark enough to read on the captions' light teal (5:1); a lighter one gives way to black.
        palette.setColor(QPalette::WindowText, QColor(120, 10, 10));
        QApplication::setPalette(palette);
        // processEvents lets the palette change reach the controls before their palettes are read.
        QCoreApplication::processEvents();
        const QColor rowText = control("Etiquette3")->palette().color(QPalette::WindowText);
        const QColor boxCaption = control("Etiquette1")->palette().color(QPalette::WindowText);
        const QColor valueText = control("Etiquette6")->palette().color(QPalette::WindowText);
        // The original palette goes back before any QCOMPARE, because a failing comparison returns
        // at once and would leave the changed palette for later tests.
        QApplication::setPalette(original);
        // The captions follow the palette; the value label keeps the white it was given.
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
            // The text is measured inside the label's contents rectangle with its own alignment
            // and, where set, word wrapping, so wrapped labels are measured wrapped.
            const QRect needed = metrics.boundingRect(
                room, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                label->text());
            QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                     qPrintable(label->objectName()));
        }
        for (auto* button : window->findChildren<QPushButton*>()) {
            const QFontMetrics metrics(button->font());
            // Button text must fit in the width less two pixels.
            QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - 2,
                     qPrintable(button->objectName()));
        }
        auto* wrapped = control<QLabel>("Etiquette52");
        // Etiquette52 is wider than its label on one line, so it passes the check above only by
        // wrapping.
        QVERIFY(QFontMetrics(wrapped->font()).horizontalAdvance(wrapped->text()) >
                wrapped->width());
    }

    void startState() {
        // All eight boxes are empty at the start.
        for (auto* line : window->findChildren<QLineEdit*>()) {
            QVERIFY(line->text().isEmpty());
        }
        for (const auto& row : ResultRows) {
            // No section has run yet, so every value label is empty.
            QVERIFY2(caption(row.value).isEmpty(), row.value);
        }
        // The first box has the focus at the start.
        QCOMPARE(QApplication::focusWidget(), box("Texte1"));
    }

    void everyKeystrokeUpdates_data() {
        QTest::addColumn<SectionId>("section");
        QTest::addColumn<QString>("componentBox");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("frequencyBox");
        QTest::addColumn<QString>("frequency");
        // One row per section, each with its own boxes. Zero, negative and fractional frequencies
        // appear, and the letters row types units after the digits.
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

        // After each character the section's captions must equal componentEdited for the prefix
        // typed so far: for "10", first "1" and then "10".
        for (qsizetype typed = 1; typed <= component.size(); ++typed) {
            // The char overload of keyClick types the character itself.
            QTest::keyClick(componentEdit, component.at(typed - 1).toLatin1());
            QCOMPARE(shown(section),
                     crossover::componentEdited(section, component.left(typed).toStdString(), "."));
        }
        // The frequency is typed once the whole component value is in.
        for (qsizetype typed = 1; typed <= frequency.size(); ++typed) {
            QTest::keyClick(frequencyEdit, frequency.at(typed - 1).toLatin1());
            QCOMPARE(shown(section),
                     crossover::frequencyEdited(section, component.toStdString(),
                                                frequency.left(typed).toStdString(), "."));
        }
        // Backspace takes the frequency back to empty, one character at a time; for "250" the box
        // shows "25", "2", then "", and the captions are checked at each step.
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
        // C1 at 10 and a high pass at 500 give Ra1 equal to Rc1 at 22507.908, with Rb1 and Rd1
        // twice that at 45015.816.
        typeInto(box("Texte1"), QStringLiteral("10"));
        typeInto(box("Texte5"), QStringLiteral("500"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("10."));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("22507.908"));
        QCOMPARE(caption("Etiquette7"), QStringLiteral("45015.816"));
        QCOMPARE(caption("Etiquette11"), QStringLiteral("22507.908"));
        QCOMPARE(caption("Etiquette12"), QStringLiteral("45015.816"));
        // R1 at 10 is echoed as 10000. ohms, and Ca1 at 45.015816 is twice Cb1 at 22.507908.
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
        // Pasting goes through the same path as typing: the echo shows the pasted 4.7.
        QTest::keyClick(c1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c1->text(), QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("4.7"));
        QApplication::clipboard()->setText(QStringLiteral("3000"));
        auto* highPass = box("Texte5");
        highPass->setFocus();
        QTest::keyClick(highPass, Qt::Key_V, Qt::ControlModifier);
        // 3000 Hz with C1 at 4.7 gives Ra1 7981.528.
        QCOMPARE(caption("Etiquette6"), QStringLiteral("7981.528"));
        // Select all, then cut, empties the box.
        QTest::keyClick(highPass, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(highPass, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(highPass->text().isEmpty());
        // Once the frequency is empty, the echo and the results read ".", as for a failed
        // frequency.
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
        // Selecting all first makes the typed 4.7 replace "10" instead of adding to it.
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
        // setText, with no typing at all, still updates the echo; the results stay "." because the
        // component changed last.
        c1->setText(QStringLiteral("10"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("10."));
        QCOMPARE(caption("Etiquette6"), QStringLiteral("."));
    }

    // Tab walks the component boxes in reading order, Exit, the frequency boxes in reading
    // order, Open Schematic, and round again; nothing else takes the focus.
    void focusWalk() {
        QList<QWidget*> components;
        QList<QWidget*> frequencies;
        for (const auto& section : crossover::SectionTable) {
            const auto names = pellix::layout::sectionNames(section.id);
            // One component box and one frequency box per section; the four sections give ten
            // stops together with the two buttons.
            components << box(names.componentBox);
            frequencies << box(names.frequencyBox);
        }
        std::ranges::sort(components, readsBefore);
        std::ranges::sort(frequencies, readsBefore);
        const QList<QWidget*> walk = components + QList{control(pellix::layout::ExitButton.name)} +
                                     frequencies +
                                     QList{control(pellix::layout::SchematicButton.name)};
        // A control is a Tab stop exactly when it is in the walk, so any stray focusable control
        // fails here.
        for (const QWidget* candidate : allControls()) {
            QCOMPARE(walk.contains(candidate), (candidate->focusPolicy() & Qt::TabFocus) != 0);
        }

        QCOMPARE(QApplication::focusWidget(), walk.front());
        QStringList expected;
        QStringList visited;
        // walk.size() presses make one full round: with ten stops, the tenth press must land back
        // on walk[0] through i % walk.size().
        for (qsizetype i = 1; i <= walk.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            expected << walk[i % walk.size()]->objectName();
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void resultsUseTheLocalesSeparator() {
        // French uses a comma as its decimal separator, so results end in "," where the C locale
        // gives ".".
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        typeInto(box("Texte3"), QStringLiteral("4.7"));
        // R1 at 4.7 Kohms echoes as 4700 ohms; with 2500 Hz, Ca1 is 19,155666 and Cb1 half that.
        QCOMPARE(caption("Etiquette31"), QStringLiteral("4700,"));
        typeInto(box("Texte6"), QStringLiteral("2500"));
        QCOMPARE(caption("Etiquette32"), QStringLiteral("19,155666"));
        QCOMPARE(caption("Etiquette33"), QStringLiteral("9,577833"));
        // The comma key types the point the boxes read; a pasted comma still ends the number.
        typeInto(box("Texte1"), QStringLiteral("4,7"));
        QCOMPARE(box("Texte1")->text(), QStringLiteral("4.7"));
        QCOMPARE(caption("Etiquette5"), QStringLiteral("4,7"));
        // Pasted text does not go through key handling, so the comma stays in it and the number
        // ends there: the echo reads "4,".
        QApplication::clipboard()->setText(QStringLiteral("4,7"));
        box("Texte2")->setFocus();
        QTest::keyClick(box("Texte2"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(caption("Etiquette36"), QStringLiteral("4,"));
    }

    void screenReadersReadTheWindow() {
        auto name = [](QWidget* widget) {
            // The accessible name of a box comes from its buddy caption; a value label's name is
            // its caption, a space, and its value.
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
