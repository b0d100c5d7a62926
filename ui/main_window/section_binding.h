// The binding of the design to the main window's form: every change of a box's text runs its
// section's operation in the design, and every change of the design shows on the section's value
// labels, their accessible names and their tooltips.
#pragma once

class QObject;

namespace pellix {

class DesignModel;
struct MainForm;

// Connects for as long as context lives; the form's controls must live as long.
void bindSections(const MainForm& form, DesignModel& model, QObject& context);

} // namespace pellix
