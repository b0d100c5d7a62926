#include "main_window.h"

#include "accessibility.h"
#include "appearance.h"
#include "byte_view.h"
#include "calc/section_calculator.h"
#include "contrast.h"
#include "focus_ring.h"
#include "keyboard.h"
#include "part_notes.h"
#include "schematic_window.h"
#include "twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

namespace pellix {
namespace {

using namespace fonts;

// How long after its first paint the window hands the application's icon every size.
constexpr std::chrono::milliseconds EveryIconSizeDelay{500};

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

template <typename Control> Control* controlNamed(const QWidget* window, std::string_view name) {
    auto* control = window->findChild<Control*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
        Qt::FindDirectChildrenOnly);
    Q_ASSERT(control != nullptr);
    return control;
}

// The results use the user's decimal separator; the boxes are always read with a point.
QByteArray decimalSeparator() {
    return QLocale().decimalPoint().toUtf8();
}

// The locale the notes and the parts list write their numbers in: the labels' separator, and
// no grouping of thousands, as on the labels.
QLocale notesLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// The part a caption names: "Ra1 (ohms)=" names Ra1, "HighPass (Hz)=" the HighPass section.
QString nameInCaption(const char* caption) {
    const QString text = QString::fromUtf8(caption);
    return text.left(text.indexOf(QStringLiteral(" (")));
}

QString partOnValueLabel(std::string_view label) {
    for (const auto& row : Results) {
        if (label == row.value) {
            return nameInCaption(row.caption);
        }
    }
    return {};
}

QString sectionName(std::string_view frequencyBox) {
    for (const auto& row : Inputs) {
        if (frequencyBox == row.box) {
            return nameInCaption(row.caption);
        }
    }
    return {};
}

// A label shows a value worth a note unless it is blank or shows zero.
bool showsValue(const QLabel& label, float value) {
    return value != 0.0F && !label.text().isEmpty() &&
           label.text() != QString::fromUtf8(decimalSeparator());
}

} // namespace

// One section's controls, found once by name from the section table, and the numbers its labels
// show.
struct MainWindow::SectionView {
    static constexpr std::size_t Echo = 0; // parts[0] is the chosen component, then a, b, c, d

    const crossover::FilterSection* section;
    QLineEdit* component;
    QLineEdit* frequency;
    std::array<QLabel*, LabelsPerSection> labels;
    std::array<PartOnLabel, LabelsPerSection> parts; // name, quantity and what the label shows
    std::optional<crossover::SectionDesign> design;  // while the labels show results

    void show(const crossover::SectionCaptions& captions, const crossover::SectionDesign& values) {
        showResult(*labels[Echo], QString::fromStdString(captions.echo));
        parts[Echo].value = values.component;
        for (std::size_t i = 0; i < captions.outputs.size(); ++i) {
            showResult(*labels[i + 1], QString::fromStdString(captions.outputs[i]));
            parts[i + 1].value = section->outputs[i].value == crossover::OutputValue::Unit
                                     ? values.unit
                                     : values.doubled;
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i].shown = labels[i]->text();
        }
    }
};

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setUpWindow(*this, WindowName, WindowTitle, WindowPosition, ClientSize);
    setFont(windowFont());
    {
        const ApplicationFontLoan loan(font());
        createControls();
    }
    connectSections();
    setFocusOrder();
    findChild<QLineEdit*>(QStringLiteral("Texte1"))->setFocus();
    keepCaptionsReadable(*this);
    describeComponentBoxes(*this);
    addKeyboardHabits(*this);
    showFocusRing(*this);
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
        nameResult(*value, QString::fromUtf8(row.caption));
    }
    auto* exit = addButton(this, ExitButton);
    connect(exit, &QPushButton::clicked, this, &MainWindow::exitProgram);
    auto* openSchematic = addButton(this, SchematicButton);
    connect(openSchematic, &QPushButton::clicked, this, &MainWindow::showSchematic);
}

void MainWindow::connectSections() {
    sections.reserve(crossover::SectionTable.size());
    for (const auto& section : crossover::SectionTable) {
        const bool capacitorChosen = section.kind == crossover::ComponentKind::CapacitorChosen;
        const Quantity chosen = capacitorChosen ? Quantity::Capacitance : Quantity::Resistance;
        const Quantity computed = capacitorChosen ? Quantity::Resistance : Quantity::Capacitance;
        SectionView& sectionView = sections.emplace_back();
        sectionView.section = &section;
        sectionView.component = controlNamed<QLineEdit>(this, section.componentBox);
        sectionView.frequency = controlNamed<QLineEdit>(this, section.frequencyBox);
        sectionView.labels[SectionView::Echo] = controlNamed<QLabel>(this, section.echoLabel);
        sectionView.parts[SectionView::Echo] = {
            partOnValueLabel(section.echoLabel), {}, 0.0F, chosen, {}};
        for (std::size_t i = 0; i < section.outputs.size(); ++i) {
            const auto& output = section.outputs[i];
            sectionView.labels[i + 1] = controlNamed<QLabel>(this, output.label);
            // A doubled part is made exactly by two of the unit part of its own cell.
            const auto& cellMate = section.outputs[i ^ 1U];
            sectionView.parts[i + 1] = {partOnValueLabel(output.label),
                                        {},
                                        0.0F,
                                        computed,
                                        output.value == crossover::OutputValue::Doubled
                                            ? partOnValueLabel(cellMate.label)
                                            : QString()};
        }
    }
    for (auto& sectionView : sections) {
        connect(sectionView.component, &QLineEdit::textChanged, this,
                [this, &sectionView] { sectionChanged(sectionView, false); });
        connect(sectionView.frequency, &QLineEdit::textChanged, this,
                [this, &sectionView] { sectionChanged(sectionView, true); });
    }
    auto* copyList = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(copyList, &QShortcut::activated, this, [this] {
        if (hasPartsList()) {
            copyPartsList();
        }
    });
}

// ComponentEdited or FrequencyEdited for the section, then the notes that depend on it: its own
// and the echo note of the pair's other section, whose summed response it changes.
void MainWindow::sectionChanged(SectionView& sectionView, bool frequencyChanged) {
    const auto id = sectionView.section->id;
    const QByteArray component = sectionView.component->text().toUtf8();
    crossover::SectionDesign shown;
    if (frequencyChanged) {
        const QByteArray frequency = sectionView.frequency->text().toUtf8();
        sectionView.design = crossover::designSection(id, view(component), view(frequency));
        shown = sectionView.design.value_or(crossover::SectionDesign{});
    } else {
        sectionView.design.reset();
        shown.component = crossover::heldComponent(id, view(component));
    }
    sectionView.show(crossover::renderSection(id, shown, view(decimalSeparator())), shown);
    const QLocale locale = notesLocale();
    for (std::size_t i = 1; i < sectionView.labels.size(); ++i) {
        QLabel& label = *sectionView.labels[i];
        const auto& part = sectionView.parts[i];
        label.setToolTip(showsValue(label, part.value) ? partNote(part, locale) : QString());
    }
    refreshEchoNote(sectionView, locale);
    refreshEchoNote(partnerOf(sectionView), locale);
}

// The echo label's note: the chosen component, and the section as built while it has results.
void MainWindow::refreshEchoNote(const SectionView& sectionView, const QLocale& locale) {
    QLabel& echo = *sectionView.labels[SectionView::Echo];
    const auto& part = sectionView.parts[SectionView::Echo];
    if (!showsValue(echo, part.value)) {
        echo.setToolTip({});
        return;
    }
    QString note = partNote(part, locale);
    if (sectionView.design) {
        note += QLatin1Char('\n') + sectionNote(sectionView.section->id, *sectionView.design,
                                                partnerOf(sectionView).design, locale);
    }
    echo.setToolTip(note);
}

MainWindow::SectionView& MainWindow::partnerOf(const SectionView& sectionView) {
    const auto partner = crossover::pairPartner(sectionView.section->id);
    for (auto& candidate : sections) {
        if (candidate.section->id == partner) {
            return candidate;
        }
    }
    return sections.front(); // unreachable: every section has a partner in the table
}

QString MainWindow::partToolTip(const QString& part) const {
    for (const auto& sectionView : sections) {
        for (std::size_t i = 0; i < sectionView.parts.size(); ++i) {
            if (sectionView.parts[i].name == part) {
                const QString note = sectionView.labels[i]->toolTip();
                return note.isEmpty() ? part : note;
            }
        }
    }
    return part;
}

bool MainWindow::hasPartsList() const {
    return std::any_of(sections.begin(), sections.end(), [](const SectionView& sectionView) {
        return sectionView.design.has_value();
    });
}

void MainWindow::copyPartsList() const {
    std::vector<ListedSection> listed;
    for (const auto& sectionView : sections) {
        if (sectionView.design) {
            listed.push_back({sectionName(sectionView.section->frequencyBox), *sectionView.design,
                              sectionView.parts});
        }
    }
    const auto list = partsList(listed, notesLocale());
    auto* mime = new QMimeData;
    mime->setText(list.text);
    mime->setHtml(list.html);
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::ThemeChange) {
        followDesktopFont(); // Qt stopped doing it when the window lent its font
    }
    return QWidget::event(event);
}

void MainWindow::paintEvent(QPaintEvent* /*event*/) {
    if (!painted) {
        painted = true;
        // The application's icon gets its every size once the window is on the screen: every
        // size makes a long request for the window system, which a moment later stays out of
        // the way of the painted window.
        QTimer::singleShot(EveryIconSizeDelay, this, &offerEveryIconSize);
    }
}

// Right-click on a value label or on the window's background. The menu is made the first time.
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu == nullptr) {
        contextMenu = new QMenu(this);
        contextMenu->setObjectName(QStringLiteral("copyMenu"));
        copyValueAction = contextMenu->addAction(QStringLiteral("Copy value"), this, [this] {
            if (!menuLabel.isNull()) {
                QGuiApplication::clipboard()->setText(menuLabel->text());
            }
        });
        copyListAction = contextMenu->addAction(QStringLiteral("Copy parts list"), this,
                                                &MainWindow::copyPartsList);
    }
    menuLabel = nullptr;
    auto* label = qobject_cast<QLabel*>(childAt(event->pos()));
    for (const auto& sectionView : sections) {
        if (std::find(sectionView.labels.begin(), sectionView.labels.end(), label) !=
            sectionView.labels.end()) {
            menuLabel = label;
        }
    }
    copyValueAction->setEnabled(!menuLabel.isNull() && !menuLabel->text().isEmpty());
    copyListAction->setEnabled(hasPartsList());
    contextMenu->popup(event->globalPos());
    event->accept();
}

MainWindow::~MainWindow() {
    delete schematic;
}

void MainWindow::showSchematic() {
    if (schematic.isNull()) {
        schematic = new SchematicWindow();
        // Hovering a part in the schematic tells what its value label's tooltip tells.
        schematic->setPartToolTip([this](const QString& part) { return partToolTip(part); });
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
