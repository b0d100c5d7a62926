/*
 * Builds the main window's controls from the layout tables and then finds them again by object
 * name to fill a MainForm. setUpMainWindow gives the window its font, and buildMainForm must run
 * after it because the controls are created while that font is lent. buildMainForm creates every
 * control, chains the tab order, and gathers each section's two boxes and five value labels in
 * section-table order. placeOf maps a clicked label back to its section and slot.
 */
#include "ui/main_window/main_form.h"

#include "calc/section_table.h"
#include "ui/main_window/main_form_layout.h"
#include "ui/notes/accessibility.h"
#include "ui/platform/find_child.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace pellix {
namespace {

using namespace layout;

// The unit of a component box, spelled out for reading.
constexpr const char* CapacitanceUnit = "nF";
constexpr const char* ResistanceUnit = "kilohms";

// The caption of the result row whose value label has this name.
QString rowCaption(std::string_view valueLabel) {
    for (const auto& row : Results) {
        if (valueLabel == row.value) {
            return QString::fromUtf8(row.caption);
        }
    }
    return {};
}

// An invalid text colour in the look keeps the palette's window text. Auto-fill is what makes the
// background colour show, and the box frame is drawn only for bordered looks.
QLabel* addLabel(QWidget& window, const char* name, const QString& caption, const QRect& geometry,
                 const LabelLook& look) {
    auto* label = new QLabel(caption, &window);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(look.font);
    label->setAlignment(look.alignment);
    QPalette palette;
    palette.setColor(QPalette::Window, look.background);
    if (look.text.isValid()) {
        palette.setColor(QPalette::WindowText, look.text);
    }
    label->setPalette(palette);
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
    // Only Control-font boxes get the control face; the frequency boxes keep the window's own
    // font.
    if (row.boxFont == BoxFont::Control) {
        box->setFont(controlFont());
    }
    QPalette palette;
    palette.setColor(QPalette::Base, row.boxBackground);
    palette.setColor(QPalette::Text, colours::White);
    box->setPalette(palette);
    // advisedRange is empty for frequency boxes, so only component boxes get a description.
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

// Headings, then each box with its caption label, then each result's caption and empty value
// label, then the two buttons. The buttons are left unconnected here.
void createControls(QWidget& window) {
    for (const auto& row : Headings) {
        const bool heading = row.kind == HeadingKind::Heading;
        auto* label = addLabel(window, row.name, headingCaption(row), row.rect.toPixels(),
                               heading ? headingLook() : instructionLook());
        label->setWordWrap(row.wraps);
        if (heading) {
            label->adjustSize(); // the heading's size follows its text
        }
    }
    for (const auto& row : Inputs) {
        auto* box = addBox(window, row);
        auto* label = addLabel(window, row.label, QString::fromUtf8(row.caption),
                               row.labelRect.toPixels(), captionLook());
        label->setBuddy(box); // a screen reader names the box by its caption
    }
    for (const auto& row : Results) {
        addLabel(window, row.label, QString::fromUtf8(row.caption),
                 TwipsRect{ResultCaptionX, row.y, ResultCaptionWidth, ResultHeight}.toPixels(),
                 captionLook());
        auto* value = addLabel(
            window, row.value, QString(),
            TwipsRect{ResultValueX, row.y, ResultValueWidth, ResultHeight}.toPixels(), valueLook());
        // The accessible name comes from the row caption looked up by the value label's name, e.g.
        // "Ra1 (ohms)=" for Etiquette6.
        nameResult(*value, rowCaption(row.value));
    }
    addButton(window, ExitButton);
    addButton(window, SchematicButton);
}

// Links each control to the next in FocusOrder, so Command1 leads to Texte5. The first name has no
// predecessor and only starts the chain.
void setFocusOrder(const QWidget& window) {
    QWidget* previous = nullptr;
    for (const char* name : FocusOrder) {
        auto* control = childNamed<QWidget>(window, name);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

// Every name the layout gives a section belongs to a control of the form.
template <typename Control> Control* required(const QWidget& window, std::string_view name) {
    auto* control = childNamed<Control>(window, name);
    Q_ASSERT(control != nullptr);
    return control;
}

} // namespace

// Only rows holding a component match. The unit follows the kind of the section the box belongs
// to: nF when a capacitor is chosen, kilohms otherwise.
QString advisedRange(std::string_view box) {
    for (const auto& row : Inputs) {
        if (row.holds == BoxHolds::Component && box == row.box) {
            const bool capacitor =
                crossover::sectionOf(row.section).kind == crossover::ComponentKind::CapacitorChosen;
            return QStringLiteral("between %1 and %2 %3")
                .arg(advisedBound(crossover::AdvisedLowest),
                     advisedBound(crossover::AdvisedHighest),
                     QLatin1StringView(capacitor ? CapacitanceUnit : ResistanceUnit));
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
        const ApplicationFontLoan loan(window.font());
        createControls(window);
    }
    setFocusOrder(window);
    MainForm form{};
    // Slot i of form.sections is entry i of SectionTable, which keeps both in the same order.
    for (std::size_t i = 0; i < crossover::SectionCount; ++i) {
        const auto& section = crossover::SectionTable[i];
        const SectionNames names = sectionNames(section.id);
        SectionControls& controls = form.sections[i];
        controls.section = &section;
        controls.component = required<QLineEdit>(window, names.componentBox);
        controls.frequency = required<QLineEdit>(window, names.frequencyBox);
        for (std::size_t slot = 0; slot < controls.labels.size(); ++slot) {
            controls.labels[slot] = required<QLabel>(window, names.labels[slot]);
            // The caption is looked up from the same name as the label, so labels[slot] and
            // rowCaptions[slot] always describe the same row.
            controls.rowCaptions[slot] = rowCaption(names.labels[slot]);
        }
    }
    form.exit = required<QPushButton>(window, ExitButton.name);
    form.openSchematic = required<QPushButton>(window, SchematicButton.name);
    // The first section's component box takes the first focus.
    form.sections.front().component->setFocus();
    return form;
}

// The returned controls pointer points into this form's sections array, so it is valid only while
// this MainForm lives. The slot is the label's index, 0 for the echo label.
std::optional<LabelPlace> MainForm::placeOf(const QLabel* label) const {
    for (const auto& controls : sections) {
        const auto found = std::find(controls.labels.begin(), controls.labels.end(), label);
        if (found != controls.labels.end()) {
            return LabelPlace{&controls, static_cast<std::size_t>(found - controls.labels.begin())};
        }
    }
    return std::nullopt;
}

} // namespace pellix
