/*
 * Builds the main window's controls from the layout tables (headings, input boxes with captions,
 * result captions and values, two buttons), sets their tab order, and gathers pointers to each
 * crossover section's controls into a MainForm. buildMainForm reads the window's font, so
 * setUpMainWindow must run first. advisedRange reads the bounds out of an instruction line's
 * caption so a box's accessible description states its advised range.
 */
#include "main_form.h"

#include "accessibility.h"
#include "find_child.h"
#include "main_form_layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringView>
#include <algorithm>
#include <array>

namespace pellix {
namespace {

using namespace layout;

// An instruction line and the boxes whose range it gives, with the unit spelled out for reading.
struct RangeLine {
    const char* instruction;
    const char* unit;
    std::array<const char*, 2> boxes;
};

constexpr std::array RangeLines{
    RangeLine{"Etiquette52", "nF", {"Texte1", "Texte2"}},
    RangeLine{"Etiquette53", "kilohms", {"Texte3", "Texte4"}},
};

// The two bounds an instruction line gives: the first two numbers after "between", as "4.7" and
// "10" in "(between 4.7 nF and 10 nF inclusively)" and "(between 4.7K and 10K inclusively)".
// Read by hand: a regular expression would be compiled on the way to the window's first paint.
// Empty where the line has no such numbers.
std::array<QStringView, 2> rangeBounds(QStringView line) {
    std::array<QStringView, 2> bounds;
    // The search starts at "between", so the loop below first skips its letters to reach the first
    // digit.
    qsizetype at = line.indexOf(u"between");
    if (at < 0) {
        return bounds;
    }
    const auto skipDigits = [line](qsizetype i) {
        while (i < line.size() && line[i].isDigit()) {
            ++i;
        }
        return i;
    };
    // Tracing "(between 4.7 nF and 10 nF inclusively)": the first pass skips to '4', takes "4",
    // sees ".7" and takes "4.7"; the second skips " nF and " and takes "10". With "4.7K", the
    // digits stop at 'K'.
    for (QStringView& bound : bounds) {
        while (at < line.size() && !line[at].isDigit()) {
            ++at;
        }
        const qsizetype start = at;
        at = skipDigits(at);
        // A point is kept only with a digit after it, so "10." yields "10".
        if (at + 1 < line.size() && line[at] == u'.' && line[at + 1].isDigit()) {
            at = skipDigits(at + 1);
        }
        // When no digit is left, start and at both equal the line's length and the bound is an
        // empty slice.
        bound = line.sliced(start, at - start);
    }
    return bounds;
}

QString captionOf(std::string_view heading) {
    for (const auto& row : Headings) {
        if (heading == row.name) {
            return QString::fromUtf8(row.caption);
        }
    }
    // Empty when no heading row has that name.
    return {};
}

QLabel* addLabel(QWidget& window, const char* name, const char* caption, const QRect& geometry,
                 const LabelLook& look) {
    auto* label = new QLabel(QString::fromUtf8(caption), &window);
    label->setObjectName(QString::fromUtf8(name));
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(look.font);
    label->setAlignment(look.alignment);
    QPalette palette;
    palette.setColor(QPalette::Window, look.background);
    // An invalid text colour leaves WindowText unset; keepCaptionsReadable later takes exactly
    // such labels as captions that follow the desktop's colour.
    if (look.text.isValid()) {
        palette.setColor(QPalette::WindowText, look.text);
    }
    label->setPalette(palette);
    // Without this the label would not paint its Window colour.
    label->setAutoFillBackground(true);
    if (look.border) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
    }
    return label;
}

QLineEdit* addBox(QWidget& window, const InputRow& row) {
    auto* box = new QLineEdit(&window);
    box->setObjectName(QString::fromUtf8(row.box));
    box->setGeometry(row.boxRect.toPixels());
    // Other boxes inherit the window's font.
    if (row.boxFont == BoxFont::Control) {
        box->setFont(controlFont());
    }
    QPalette palette;
    palette.setColor(QPalette::Base, row.boxBackground);
    palette.setColor(QPalette::Text, colours::White);
    box->setPalette(palette);
    // Only boxes listed in RangeLines get a description.
    if (const QString range = advisedRange(row.box); !range.isEmpty()) {
        box->setAccessibleDescription(range);
    }
    return box;
}

QPushButton* addButton(QWidget& window, const ButtonRow& row) {
    auto* button = new QPushButton(QString::fromUtf8(row.caption), &window);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setGeometry(row.rect.toPixels());
    button->setFont(buttonFont());
    return button;
}

void createControls(QWidget& window) {
    for (const auto& row : Headings) {
        const bool heading = row.kind == HeadingKind::Heading;
        auto* label = addLabel(window, row.name, row.caption, row.rect.toPixels(),
                               heading ? headingLook() : instructionLook());
        label->setWordWrap(row.wraps);
        if (heading) {
            // Runs after setWordWrap, since wrapping changes the size the text asks for.
            label->adjustSize(); // the heading's size follows its text
        }
    }
    for (const auto& row : Inputs) {
        auto* box = addBox(window, row);
        auto* label =
            addLabel(window, row.label, row.caption, row.labelRect.toPixels(), captionLook());
        label->setBuddy(box); // a screen reader names the box by its caption
    }
    for (const auto& row : Results) {
        addLabel(window, row.label, row.caption,
                 TwipsRect{ResultCaptionX, row.y, ResultCaptionWidth, ResultHeight}.toPixels(),
                 captionLook());
        auto* value = addLabel(
            window, row.value, "",
            TwipsRect{ResultValueX, row.y, ResultValueWidth, ResultHeight}.toPixels(), valueLook());
        // The value label starts with empty text, so it is given the result's caption to be named
        // by.
        nameResult(*value, QString::fromUtf8(row.caption));
    }
    addButton(window, ExitButton);
    addButton(window, SchematicButton);
}

void setFocusOrder(const QWidget& window) {
    QWidget* previous = nullptr;
    for (const char* name : FocusOrder) {
        auto* control = childNamed<QWidget>(window, name);
        if (previous != nullptr) {
            // Each control follows the one named before it, so the tab order is exactly
            // FocusOrder's order.
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

// Every name in the section table belongs to a control of the form.
template <typename Control> Control* required(const QWidget& window, std::string_view name) {
    auto* control = childNamed<Control>(window, name);
    // Checked only in debug builds; in a release build a missing name leaves a null pointer in the
    // form.
    Q_ASSERT(control != nullptr);
    return control;
}

} // namespace

QString advisedRange(std::string_view box) {
    for (const auto& line : RangeLines) {
        for (const char* name : line.boxes) {
            if (box == name) {
                const QString text = captionOf(line.instruction);
                const auto [low, high] = rangeBounds(text);
                return QStringLiteral("between %1 and %2 %3")
                    .arg(low, high, QLatin1StringView(line.unit));
            }
        }
    }
    return {};
}

void setUpMainWindow(QWidget& window) {
    setUpWindow(window, WindowName, WindowTitle, WindowPosition, ClientSize);
    window.setFont(windowFont());
}

MainForm buildMainForm(QWidget& window) {
    {
        // The loan ends with this block, giving the application its previous font back before the
        // focus order is set.
        const ApplicationFontLoan loan(window.font());
        createControls(window);
    }
    setFocusOrder(window);
    MainForm form{};
    // form.sections shares SectionTable's indices, so entry i holds the controls of section i.
    for (std::size_t i = 0; i < crossover::SectionCount; ++i) {
        const auto& section = crossover::SectionTable[i];
        SectionControls& controls = form.sections[i];
        controls.section = &section;
        controls.component = required<QLineEdit>(window, section.componentBox);
        controls.frequency = required<QLineEdit>(window, section.frequencyBox);
        for (std::size_t slot = 0; slot < controls.labels.size(); ++slot) {
            controls.labels[slot] = required<QLabel>(window, section.labelIn(slot));
        }
    }
    form.exit = required<QPushButton>(window, ExitButton.name);
    form.openSchematic = required<QPushButton>(window, SchematicButton.name);
    // Typing starts in the first section's component box.
    form.sections.front().component->setFocus();
    return form;
}

const SectionControls* MainForm::sectionOfLabel(const QLabel* label) const {
    for (const auto& controls : sections) {
        // A linear search over every section's label slots; a label not in any section gives null.
        if (std::find(controls.labels.begin(), controls.labels.end(), label) !=
            controls.labels.end()) {
            return &controls;
        }
    }
    return nullptr;
}

} // namespace pellix
