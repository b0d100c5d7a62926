// The design every view of the program reads: the live design of the four sections, which the
// main window's boxes feed, and the buyer's choices that hold for the whole run (which parts to
// buy, how many channels). It tells its readers what changed.
#pragma once

#include "calc/bill_of_materials.h"
#include "calc/live_design.h"
#include "calc/standard_values.h"
#include "ui/notes/section_notes.h"

#include <QObject>
#include <QString>

namespace pellix {

class DesignModel : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // The fewest and most channels a bill of materials is made for, and the count at start.
    static constexpr int MinChannels = crossover::FewestChannels;
    static constexpr int MaxChannels = crossover::MostChannels;
    static constexpr int StartChannels = crossover::StartChannels;

    // A section's box now holds this text: runs its operation with the locale's separator.
    void componentEdited(crossover::SectionId section, const QString& text);
    void frequencyEdited(crossover::SectionId section, const QString& text);

    [[nodiscard]] const crossover::LiveDesign& design() const { return live; }
    // The figures the echo notes read, brought up to the design at every change.
    [[nodiscard]] const EchoFigures& echoFigures() const { return figures; }

    [[nodiscard]] crossover::PartsChoice partsChoice() const { return choice; }
    void setPartsChoice(crossover::PartsChoice newChoice);
    [[nodiscard]] int channels() const { return channelCount; }
    void setChannels(int count);

    // Every section back to no edit at all, its labels blank, as at start.
    void clearSections();

  signals:
    // The section's captions and numbers changed (and so whatever is derived from them).
    void sectionChanged(crossover::SectionId section);
    // The choice of parts or the channel count changed.
    void orderChanged();
    // Every section went back to no edit (sectionChanged follows for each).
    void sectionsCleared();

  private:
    crossover::LiveDesign live;
    EchoFigures figures;
    crossover::PartsChoice choice = crossover::PartsChoice::Fine;
    int channelCount = StartChannels;
};

} // namespace pellix
