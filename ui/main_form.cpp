#include "main_form.h"

#include "accessibility.h"
#include "appearance.h"
#include "find_child.h"
#include "twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringView>
#include <algorithm>
#include <array>

namespace pellix {
namespace {

using namespace fonts;

// The window: screen position and client area in twips.
constexpr auto WindowPosition = twipsToPixels(660, 600);
constexpr auto ClientSize = twipsSizeToPixels(8925, 7785);
const QString WindowName = QStringLiteral("Feuille1");
const QString WindowTitle = QStringLiteral("Pellix v5.0");

QFont windowFont() {
    return make(SansSerif, 8.25, Bold);
}
QFont controlFont(unsigned style = Plain) {
    return make(SansSerif, 9.75, Bold | style);
}
QFont buttonFont() {
    return make(SansSerif, 12, Bold | Underline | OwnText);
}

// How a label looks. An invalid text colour leaves the label with the palette's window text.
struct LabelLook {
    QColor text;
    QColor background;
    bool border;
    Qt::Alignment alignment;
    QFont font;
};

LabelLook headingLook() {
    return {colours::White, colours::DarkTeal, true, Qt::AlignHCenter | Qt::AlignTop,
            make(Arial, 14.25, Bold | Italic | Underline | OwnText)};
}
// The instructions and captions share their face with the boxes and the results.
LabelLook instructionLook() {
    return {colours::White, colours::DarkTeal, false, Qt::AlignLeft | Qt::AlignTop,
            controlFont(Underline)};
}
LabelLook captionLook() {
    return {QColor(), colours::LightTeal, false, Qt::AlignRight | Qt::AlignTop, controlFont()};
}
LabelLook valueLook() {
    return {colours::White, colours::DarkTeal, true, Qt::AlignLeft | Qt::AlignTop, controlFont()};
}

enum class HeadingKind { Heading, Instruction };

struct HeadingRow {
    const char* name;
    const char* caption;
    TwipsRect rect;
    HeadingKind kind;
    bool wraps;
};

// Headings size themselves to their text; the two long instruction lines wrap.
constexpr auto Headings = std::to_array<HeadingRow>({
    {"Etiquette46",
     "Morlaven Audio Active Filter",
     {120, 120, 3705, 375},
     HeadingKind::Heading,
     false},
    {"Etiquette8",
     "Linkwitz-Riley 24db/octave",
     {1605, 600, 3795, 375},
     HeadingKind::Heading,
     false},
    {"Etiquette52",
     "Enter Values For C1 and C2: (between 4.7 nF and 10 nF inclusively):",
     {120, 1560, 5295, 495},
     HeadingKind::Instruction,
     true},
    {"Etiquette53",
     "Enter Values For R1 and R2: (between 4.7K and 10K inclusively):",
     {120, 2880, 5295, 495},
     HeadingKind::Instruction,
     true},
    {"Etiquette54",
     "Enter Cut-Off Frequencies:",
     {120, 4200, 2925, 240},
     HeadingKind::Instruction,
     false},
});

enum class BoxFont { Control, WindowDefault };

struct InputRow {
    const char* box;
    TwipsRect boxRect;
    QColor boxBackground;
    BoxFont boxFont;
    const char* label;
    const char* caption;
    TwipsRect labelRect;
};

// The component boxes come first, then the frequency boxes. Their caption labels all keep the
// palette's window text.
constexpr auto Inputs = std::to_array<InputRow>({
    {"Texte1",
     {1560, 2160, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette47",
     "C1 (nF)=",
     {120, 2160, 1335, 375}},
    {"Texte2",
     {4440, 2160, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette48",
     "C2 (nF)=",
     {3000, 2160, 1335, 375}},
    {"Texte3",
     {1560, 3480, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette49",
     "R1 (Kohms)=",
     {120, 3480, 1335, 375}},
    {"Texte4",
     {4440, 3480, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette50",
     "R2 (Kohms)=",
     {3000, 3480, 1335, 375}},
    {"Texte5",
     {2400, 4560, 975, 375},
     colours::DarkGreen,
     BoxFont::WindowDefault,
     "Etiquette1",
     "HighPass (Hz)=",
     {120, 4560, 2175, 375}},
    {"Texte6",
     {2400, 5040, 975, 375},
     colours::DarkGreen,
     BoxFont::WindowDefault,
     "Etiquette30",
     "Mid-LowPass (Hz)=",
     {120, 5040, 2175, 375}},
    {"Texte7",
     {2400, 5520, 975, 375},
     colours::DarkTeal,
     BoxFont::WindowDefault,
     "Etiquette29",
     "Mid-HighPass (Hz)=",
     {120, 5520, 2175, 375}},
    {"Texte8",
     {2400, 6000, 975, 375},
     colours::DarkTeal,
     BoxFont::WindowDefault,
     "Etiquette28",
     "LowPass (Hz)=",
     {120, 6000, 2175, 375}},
});

struct ResultRow {
    int y;
    const char* label;
    const char* caption;
    const char* value;
};

constexpr int ResultCaptionX = 5880;
constexpr int ResultCaptionWidth = 1365;
constexpr int ResultValueX = 7320;
constexpr int ResultValueWidth = 1455;
constexpr int ResultHeight = 300;

// Top to bottom in the schematic's section order: HighPass, MidLowPass, MidHighPass, LowPass.
constexpr auto Results = std::to_array<ResultRow>({
    {120, "Etiquette2", "C1 (nF)=", "Etiquette5"},
    {480, "Etiquette3", "Ra1 (ohms)=", "Etiquette6"},
    {840, "Etiquette4", "Rb1 (ohms)=", "Etiquette7"},
    {1200, "Etiquette9", "Rc1 (ohms)=", "Etiquette11"},
    {1560, "Etiquette10", "Rd1 (ohms)=", "Etiquette12"},
    {2040, "Etiquette14", "R1 (ohms)=", "Etiquette31"},
    {2400, "Etiquette15", "Ca1 (nF)=", "Etiquette32"},
    {2760, "Etiquette16", "Cb1 (nF)=", "Etiquette33"},
    {3120, "Etiquette17", "Cc1 (nF)=", "Etiquette34"},
    {3480, "Etiquette13", "Cd1 (nF)=", "Etiquette35"},
    {3960, "Etiquette18", "C2 (nF)=", "Etiquette36"},
    {4320, "Etiquette19", "Ra2 (ohms)=", "Etiquette37"},
    {4680, "Etiquette20", "Rb2 (ohms)=", "Etiquette38"},
    {5040, "Etiquette21", "Rc2 (ohms)=", "Etiquette39"},
    {5400, "Etiquette22", "Rd2 (ohms)=", "Etiquette40"},
    {5880, "Etiquette23", "R2 (ohms)=", "Etiquette41"},
    {6240, "Etiquette24", "Ca2 (nF)=", "Etiquette42"},
    {6600, "Etiquette25", "Cb2 (nF)=", "Etiquette43"},
    {6960, "Etiquette26", "Cc2 (nF)=", "Etiquette44"},
    {7320, "Etiquette27", "Cd2 (nF)=", "Etiquette45"},
});

struct ButtonRow {
    const char* name;
    const char* caption;
    TwipsRect rect;
};

constexpr ButtonRow ExitButton{"Command1", "Exit", {120, 6840, 5295, 495}};
constexpr ButtonRow SchematicButton{"Command2", "Open Schematic", {3480, 5400, 1935, 975}};

// Tab walks the component boxes, Exit, the frequency boxes, Open Schematic, and round again.
constexpr auto FocusOrder =
    std::to_array<const char*>({"Texte1", "Texte2", "Texte3", "Texte4", "Command1", "Texte5",
                                "Texte6", "Texte7", "Texte8", "Command2"});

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
    for (QStringView& bound : bounds) {
        while (at < line.size() && !line[at].isDigit()) {
            ++at;
        }
        const qsizetype start = at;
        at = skipDigits(at);
        if (at + 1 < line.size() && line[at] == u'.' && line[at + 1].isDigit()) {
            at = skipDigits(at + 1);
        }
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
    return {};
}

QLabel* addLabel(QWidget& window, const char* name, const char* caption, const QRect& geometry,
                 const LabelLook& look) {
    auto* label = new QLabel(QString::fromUtf8(caption), &window);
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
    if (row.boxFont == BoxFont::Control) {
        box->setFont(controlFont());
    }
    QPalette palette;
    palette.setColor(QPalette::Base, row.boxBackground);
    palette.setColor(QPalette::Text, colours::White);
    box->setPalette(palette);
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
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

// Every name in the section table belongs to a control of the form.
template <typename Control> Control* required(const QWidget& window, std::string_view name) {
    auto* control = childNamed<Control>(window, name);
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
        const ApplicationFontLoan loan(window.font());
        createControls(window);
    }
    setFocusOrder(window);
    MainForm form{};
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
    form.sections.front().component->setFocus();
    return form;
}

const SectionControls* MainForm::sectionOfLabel(const QLabel* label) const {
    for (const auto& controls : sections) {
        if (std::find(controls.labels.begin(), controls.labels.end(), label) !=
            controls.labels.end()) {
            return &controls;
        }
    }
    return nullptr;
}

} // namespace pellix
