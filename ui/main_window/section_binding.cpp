/*
 * Ties each section's component and frequency boxes to the design model, and shows the model's
 * results on the value labels. bindSections sends each box's textChanged to that section's edit in
 * the model. It also answers the model's sectionChanged by redrawing that section's labels and
 * part tooltips, then every section's echo tooltip. replayBoxes first clears the model, then fills
 * the boxes with their signals blocked, then feeds the model the edits that replayEdits derives,
 * in that order, so each edit reaches the model exactly once.
 */
#include "ui/main_window/section_binding.h"

#include "ui/main_window/main_form.h"
#include "ui/model/design_model.h"
#include "ui/notes/accessibility.h"
#include "ui/notes/figure_text.h"
#include "ui/notes/part_notes.h"
#include "ui/notes/section_notes.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pellix {
namespace {

// Shows a section's captions on its labels, and the notes of its computed parts.
void showSection(const SectionControls& controls, const crossover::LiveDesign& design,
                 const EchoFigures& figures, const QLocale& locale) {
    const auto id = controls.section->id;
    const auto& shown = design.section(id).shown;
    for (std::size_t slot = 0; slot < controls.labels.size(); ++slot) {
        // Blank while the section has had no edit, as at start.
        showResult(*controls.labels[slot], controls.rowCaptions[slot],
                   shown ? QString::fromStdString(shown->inSlot(slot)) : QString());
    }
    // The loop starts after the echo slot, so only the computed parts get a part note here; the
    // caller writes the echo slot's note for every section.
    for (std::size_t slot = crossover::EchoSlot + 1; slot < controls.labels.size(); ++slot) {
        controls.labels[slot]->setToolTip(labelNote(design, id, slot, locale, figures));
    }
}

} // namespace

void bindSections(const MainForm& form, DesignModel& model, QObject& context) {
    for (const auto& controls : form.sections) {
        const auto id = controls.section->id;
        QObject::connect(controls.component, &QLineEdit::textChanged, &context,
                         [&model, id](const QString& text) { model.componentEdited(id, text); });
        QObject::connect(controls.frequency, &QLineEdit::textChanged, &context,
                         [&model, id](const QString& text) { model.frequencyEdited(id, text); });
    }
    // The sums in every echo note depend on every section: every echo note is written again from
    // the figures the model brought up to date once.
    QObject::connect(
        &model, &DesignModel::sectionChanged, &context, [&form, &model](crossover::SectionId id) {
            // The locale, design and figures are fetched once and shared by the changed section
            // and by the loop over every echo label.
            const QLocale locale = figuresLocale();
            const auto& design = model.design();
            const auto& figures = model.echoFigures();
            // form.sections must be ordered the way indexOf numbers the sections, or the wrong
            // section's labels would be redrawn.
            showSection(form.sections[crossover::indexOf(id)], design, figures, locale);
            for (const auto& controls : form.sections) {
                controls.labels[crossover::EchoSlot]->setToolTip(
                    labelNote(design, controls.section->id, crossover::EchoSlot, locale, figures));
            }
        });
}

void replayBoxes(const MainForm& form, DesignModel& model,
                 const std::array<crossover::SectionBoxes, crossover::SectionCount>& boxes) {
    // Clearing first makes the replayed edits build the captions from no edit, not on top of the
    // design being replaced.
    model.clearSections();
    for (std::size_t i = 0; i < crossover::SectionCount; ++i) {
        const auto& controls = form.sections[i];
        // The blockers keep setText from firing textChanged, which through bindSections would edit
        // the model box by box and out of replay order; they release at the end of each pass.
        const QSignalBlocker component(controls.component);
        const QSignalBlocker frequency(controls.frequency);
        controls.component->setText(QString::fromStdString(boxes[i].component));
        controls.frequency->setText(QString::fromStdString(boxes[i].frequency));
    }
    // The edits come from the document's boxes, not from the text just set, and go to the model
    // directly in the order replayEdits gives.
    for (const auto& edit : crossover::replayEdits(boxes)) {
        const QString text = QString::fromStdString(edit.text);
        if (edit.component) {
            model.componentEdited(edit.section, text);
        } else {
            model.frequencyEdited(edit.section, text);
        }
    }
}

} // namespace pellix
