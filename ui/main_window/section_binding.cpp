#include "ui/main_window/section_binding.h"

#include "ui/main_window/main_form.h"
#include "ui/model/design_model.h"
#include "ui/notes/accessibility.h"
#include "ui/notes/figure_text.h"
#include "ui/notes/part_notes.h"
#include "ui/notes/section_notes.h"

#include <QLabel>
#include <QLineEdit>

namespace pellix {
namespace {

// Shows a section's captions on its labels, and the notes of its computed parts.
void showSection(const SectionControls& controls, const crossover::LiveDesign& design,
                 const EchoFigures& figures, const QLocale& locale) {
    const auto id = controls.section->id;
    const auto& shown = design.section(id).shown;
    if (!shown) {
        return;
    }
    for (std::size_t slot = 0; slot < controls.labels.size(); ++slot) {
        showResult(*controls.labels[slot], controls.rowCaptions[slot],
                   QString::fromStdString(shown->inSlot(slot)));
    }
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
            const QLocale locale = figuresLocale();
            const auto& design = model.design();
            const auto& figures = model.echoFigures();
            showSection(form.sections[crossover::indexOf(id)], design, figures, locale);
            for (const auto& controls : form.sections) {
                controls.labels[crossover::EchoSlot]->setToolTip(
                    labelNote(design, controls.section->id, crossover::EchoSlot, locale, figures));
            }
        });
}

} // namespace pellix
