#include "main_window.h"

#include "appearance.h"
#include "assets/resources.h"
#include "byte_view.h"
#include "calc/section_calculator.h"
#include "schematic_window.h"
#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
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
QFont controlFont() {
    return make(SansSerif, 9.75, Bold);
}
QFont buttonFont() {
    return make(SansSerif, 12, Bold | Underline);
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
            make(Arial, 14.25, Bold | Italic | Underline)};
}
LabelLook instructionLook() {
    return {colours::White, colours::DarkTeal, false, Qt::AlignLeft | Qt::AlignTop,
            make(SansSerif, 9.75, Bold | Underline)};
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

QLabel* addLabel(QWidget* window, const char* name, const char* caption, const QRect& geometry,
                 const LabelLook& look) {
    auto* label = new QLabel(QString::fromUtf8(caption), window);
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

QLineEdit* addBox(QWidget* window, const InputRow& row) {
    auto* box = new QLineEdit(window);
    box->setObjectName(QString::fromUtf8(row.box));
    box->setGeometry(row.boxRect.toPixels());
    if (row.boxFont == BoxFont::Control) {
        box->setFont(controlFont());
    }
    QPalette palette;
    palette.setColor(QPalette::Base, row.boxBackground);
    palette.setColor(QPalette::Text, colours::White);
    box->setPalette(palette);
    return box;
}

QPushButton* addButton(QWidget* window, const ButtonRow& row) {
    auto* button = new QPushButton(QString::fromUtf8(row.caption), window);
    button->setObjectName(QString::fromUtf8(row.name));
    button->setGeometry(row.rect.toPixels());
    button->setFont(buttonFont());
    return button;
}

// One section's controls, found once by name from the section table.
struct SectionControls {
    const crossover::FilterSection* section;
    QLineEdit* component;
    QLineEdit* frequency;
    QLabel* echo;
    std::array<QLabel*, crossover::OutputsPerSection> outputs;
};

template <typename Control> Control* controlNamed(const QWidget* window, std::string_view name) {
    auto* control = window->findChild<Control*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
        Qt::FindDirectChildrenOnly);
    Q_ASSERT(control != nullptr);
    return control;
}

void showCaptions(const SectionControls& controls, const crossover::SectionCaptions& captions) {
    controls.echo->setText(QString::fromStdString(captions.echo));
    for (std::size_t i = 0; i < controls.outputs.size(); ++i) {
        controls.outputs[i]->setText(QString::fromStdString(captions.outputs[i]));
    }
}

// The results use the user's decimal separator; the boxes are always read with a point.
QByteArray decimalSeparator() {
    return QLocale().decimalPoint().toUtf8();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setUpWindow(*this, WindowName, WindowTitle, WindowPosition, ClientSize);
    setWindowIcon(assets::windowIcon());
    setFont(windowFont());

    createControls();
    connectSections();
    setFocusOrder();
    findChild<QLineEdit*>(QStringLiteral("Texte1"))->setFocus();
}

void MainWindow::createControls() {
    for (const auto& row : Headings) {
        const bool heading = row.kind == HeadingKind::Heading;
        auto* label = addLabel(this, row.name, row.caption, row.rect.toPixels(),
                               heading ? headingLook() : instructionLook());
        label->setWordWrap(row.wraps);
        if (heading) {
            label->adjustSize(); // the heading's size follows its text
        }
    }
    for (const auto& row : Inputs) {
        auto* box = addBox(this, row);
        auto* label =
            addLabel(this, row.label, row.caption, row.labelRect.toPixels(), captionLook());
        label->setBuddy(box); // a screen reader names the box by its caption
    }
    for (const auto& row : Results) {
        addLabel(this, row.label, row.caption,
                 TwipsRect{ResultCaptionX, row.y, ResultCaptionWidth, ResultHeight}.toPixels(),
                 captionLook());
        auto* value = addLabel(
            this, row.value, "",
            TwipsRect{ResultValueX, row.y, ResultValueWidth, ResultHeight}.toPixels(), valueLook());
        value->setAccessibleDescription(QString::fromUtf8(row.caption));
    }
    auto* exit = addButton(this, ExitButton);
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitProgram);
    auto* openSchematic = addButton(this, SchematicButton);
    connect(openSchematic, &QPushButton::clicked, this, &MainWindow::showSchematic);
}

void MainWindow::connectSections() {
    for (const auto& section : crossover::SectionTable) {
        SectionControls controls{&section,
                                 controlNamed<QLineEdit>(this, section.componentBox),
                                 controlNamed<QLineEdit>(this, section.frequencyBox),
                                 controlNamed<QLabel>(this, section.echoLabel),
                                 {}};
        for (std::size_t i = 0; i < section.outputs.size(); ++i) {
            controls.outputs[i] = controlNamed<QLabel>(this, section.outputs[i].label);
        }
        connect(controls.component, &QLineEdit::textChanged, this, [controls](const QString& text) {
            const QByteArray component = text.toUtf8();
            showCaptions(controls, crossover::componentEdited(controls.section->id, view(component),
                                                              view(decimalSeparator())));
        });
        connect(controls.frequency, &QLineEdit::textChanged, this, [controls](const QString& text) {
            const QByteArray component = controls.component->text().toUtf8();
            const QByteArray frequency = text.toUtf8();
            showCaptions(controls,
                         crossover::frequencyEdited(controls.section->id, view(component),
                                                    view(frequency), view(decimalSeparator())));
        });
    }
}

MainWindow::~MainWindow() {
    delete schematic;
}

void MainWindow::showSchematic() {
    if (schematic.isNull()) {
        schematic = new SchematicWindow();
    }
    schematic->show();
    schematic->raise();
    schematic->activateWindow();
}

void MainWindow::exitProgram() {
    close();
    QCoreApplication::quit();
}

// Closing the main window ends the program, whichever way it is closed, so the schematic
// window goes with it.
void MainWindow::closeEvent(QCloseEvent* event) {
    delete schematic;
    event->accept();
}

void MainWindow::setFocusOrder() {
    QWidget* previous = nullptr;
    for (const char* name : FocusOrder) {
        auto* control = findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

} // namespace pellix
