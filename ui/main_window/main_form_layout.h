// The main window's layout as data, the way a layout file would hold it: the window's place and
// size, the looks of its labels, and every heading, input row, result row and button with its
// name, caption and place in twips, the section each box and value label serves, and the focus
// order. The form is made from it; the window tests find a section's controls by its names.
#pragma once

#include "calc/section_table.h"
#include "ui/look/appearance.h"
#include "ui/look/twips.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <cstddef>

namespace pellix::layout {

using namespace fonts;

// The window: screen position and client area in twips.
constexpr auto WindowPosition = twipsToPixels(660, 600);
constexpr auto ClientSize = twipsSizeToPixels(8925, 7785);
inline const QString WindowName = QStringLiteral("Feuille1");
inline const QString WindowTitle = QStringLiteral("Pellix v5.0");

inline QFont windowFont() {
    return make(SansSerif, 8.25, Bold);
}
inline QFont controlFont(unsigned style = Plain) {
    return make(SansSerif, 9.75, Bold | style);
}
inline QFont buttonFont() {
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

inline LabelLook headingLook() {
    return {colours::White, colours::DarkTeal, true, Qt::AlignHCenter | Qt::AlignTop,
            make(Arial, 14.25, Bold | Italic | Underline | OwnText)};
}
// The instructions and captions share their face with the boxes and the results.
inline LabelLook instructionLook() {
    return {colours::White, colours::DarkTeal, false, Qt::AlignLeft | Qt::AlignTop,
            controlFont(Underline)};
}
inline LabelLook captionLook() {
    return {QColor(), colours::LightTeal, false, Qt::AlignRight | Qt::AlignTop, controlFont()};
}
inline LabelLook valueLook() {
    return {colours::White, colours::DarkTeal, true, Qt::AlignLeft | Qt::AlignTop, controlFont()};
}

enum class HeadingKind { Heading, Instruction };

struct HeadingRow {
    const char* name;
    const char* caption; // %1 and %2 stand for the advised range's bounds where it gives them
    TwipsRect rect;
    HeadingKind kind;
    bool wraps;
    bool givesRange;
};

// Headings size themselves to their text; the two long instruction lines, which give the range
// the component boxes advise, wrap.
constexpr auto Headings = std::to_array<HeadingRow>({
    {"Etiquette46",
     "Morlaven Audio Active Filter",
     {120, 120, 3705, 375},
     HeadingKind::Heading,
     false,
     false},
    {"Etiquette8",
     "Linkwitz-Riley 24db/octave",
     {1605, 600, 3795, 375},
     HeadingKind::Heading,
     false,
     false},
    {"Etiquette52",
     "Enter Values For C1 and C2: (between %1 nF and %2 nF inclusively):",
     {120, 1560, 5295, 495},
     HeadingKind::Instruction,
     true,
     true},
    {"Etiquette53",
     "Enter Values For R1 and R2: (between %1K and %2K inclusively):",
     {120, 2880, 5295, 495},
     HeadingKind::Instruction,
     true,
     true},
    {"Etiquette54",
     "Enter Cut-Off Frequencies:",
     {120, 4200, 2925, 240},
     HeadingKind::Instruction,
     false,
     false},
});

// A bound of the range the component boxes advise, as the window writes it: "4.7", "10".
inline QString advisedBound(double bound) {
    return QString::number(bound);
}

// A heading's caption as shown, the advised range's bounds filled in where it gives them.
inline QString headingCaption(const HeadingRow& row) {
    const QString caption = QString::fromUtf8(row.caption);
    return row.givesRange ? caption.arg(advisedBound(crossover::AdvisedLowest),
                                        advisedBound(crossover::AdvisedHighest))
                          : caption;
}

enum class BoxFont { Control, WindowDefault };
enum class BoxHolds { Component, Frequency };

struct InputRow {
    crossover::SectionId section;
    BoxHolds holds;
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
    {crossover::SectionId::HighPass,
     BoxHolds::Component,
     "Texte1",
     {1560, 2160, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette47",
     "C1 (nF)=",
     {120, 2160, 1335, 375}},
    {crossover::SectionId::MidHighPass,
     BoxHolds::Component,
     "Texte2",
     {4440, 2160, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette48",
     "C2 (nF)=",
     {3000, 2160, 1335, 375}},
    {crossover::SectionId::MidLowPass,
     BoxHolds::Component,
     "Texte3",
     {1560, 3480, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette49",
     "R1 (Kohms)=",
     {120, 3480, 1335, 375}},
    {crossover::SectionId::LowPass,
     BoxHolds::Component,
     "Texte4",
     {4440, 3480, 975, 360},
     colours::DarkTeal,
     BoxFont::Control,
     "Etiquette50",
     "R2 (Kohms)=",
     {3000, 3480, 1335, 375}},
    {crossover::SectionId::HighPass,
     BoxHolds::Frequency,
     "Texte5",
     {2400, 4560, 975, 375},
     colours::DarkGreen,
     BoxFont::WindowDefault,
     "Etiquette1",
     "HighPass (Hz)=",
     {120, 4560, 2175, 375}},
    {crossover::SectionId::MidLowPass,
     BoxHolds::Frequency,
     "Texte6",
     {2400, 5040, 975, 375},
     colours::DarkGreen,
     BoxFont::WindowDefault,
     "Etiquette30",
     "Mid-LowPass (Hz)=",
     {120, 5040, 2175, 375}},
    {crossover::SectionId::MidHighPass,
     BoxHolds::Frequency,
     "Texte7",
     {2400, 5520, 975, 375},
     colours::DarkTeal,
     BoxFont::WindowDefault,
     "Etiquette29",
     "Mid-HighPass (Hz)=",
     {120, 5520, 2175, 375}},
    {crossover::SectionId::LowPass,
     BoxHolds::Frequency,
     "Texte8",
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

// Top to bottom in the schematic's section order, which is the section table's: HighPass,
// MidLowPass, MidHighPass, LowPass; each section's echo first, then a, b, c, d. So row i shows
// slot i % LabelsPerSection of section i / LabelsPerSection.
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

static_assert(Results.size() == crossover::SectionTable.size() * crossover::LabelsPerSection);

// The names of a section's two boxes and five value labels (the echo, then a, b, c, d).
struct SectionNames {
    const char* componentBox = nullptr;
    const char* frequencyBox = nullptr;
    std::array<const char*, crossover::LabelsPerSection> labels{};
};

[[nodiscard]] constexpr SectionNames sectionNames(crossover::SectionId id) {
    SectionNames names;
    for (const auto& row : Inputs) {
        if (row.section == id) {
            (row.holds == BoxHolds::Component ? names.componentBox : names.frequencyBox) = row.box;
        }
    }
    for (std::size_t i = 0; i < Results.size(); ++i) {
        if (crossover::SectionTable[i / crossover::LabelsPerSection].id == id) {
            names.labels[i % crossover::LabelsPerSection] = Results[i].value;
        }
    }
    return names;
}

// Every section has both boxes and all its value labels.
static_assert([] {
    for (const auto& section : crossover::SectionTable) {
        const SectionNames names = sectionNames(section.id);
        if (names.componentBox == nullptr || names.frequencyBox == nullptr) {
            return false;
        }
        for (const char* label : names.labels) {
            if (label == nullptr) {
                return false;
            }
        }
    }
    return true;
}());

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

} // namespace pellix::layout
