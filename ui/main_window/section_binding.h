// The binding of the design to the main window's form: every change of a box's text runs its
// section's operation in the design, and every change of the design shows on the section's value
// labels, their accessible names and their tooltips.
#pragma once

#include "calc/export/design_file.h"

#include <array>

class QObject;

namespace pellix {

class DesignModel;
struct MainForm;

// Connects for as long as context lives; the form's controls must live as long.
void bindSections(const MainForm& form, DesignModel& model, QObject& context);

// Puts a design's boxes into the form as they were typed and runs the edits that give every
// section its captions back, through the model as a keystroke would; every section starts from
// no edit.
void replayBoxes(const MainForm& form, DesignModel& model,
                 const std::array<crossover::SectionBoxes, crossover::SectionCount>& boxes);

} // namespace pellix
