// The design every view of the program reads: the live design of the four sections, which the
// main window's boxes feed, and the buyer's choices that hold for the whole run (which parts to
// buy, how many channels), and how each way meets its driver (its trims and its measured driver's
// response). It tells its readers what changed.
#pragma once

#include "calc/drivers/driver_response.h"
#include "calc/export/bill_of_materials.h"
#include "calc/filter/live_design.h"
#include "calc/standard_values.h"
#include "ui/notes/section_notes.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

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
    // Whether the design holds anything besides its eight boxes: a driver, a trim, or a choice
    // of parts or channels other than the program starts with.
    [[nodiscard]] bool holdsMoreThanBoxes() const;
    [[nodiscard]] int channels() const { return channelCount; }
    void setChannels(int count);

    // Every section back to no edit at all, its labels blank, as at start.
    void clearSections();
    [[nodiscard]] const crossover::WayAlignment& alignment(crossover::Way way) const;
    void setAlignment(crossover::Way way, const crossover::WayAlignment& newAlignment);
    [[nodiscard]] const crossover::WayDriver& driver(crossover::Way way) const;
    // A response loaded for the way, or nothing to clear it. A loaded response starts with its
    // own phase when it has one; the way's choice of minimum phase follows
    // crossover::takesMinimumPhase here and below.
    void setDriverResponse(crossover::Way way, std::optional<crossover::DriverResponse> response);
    void setMinimumPhase(crossover::Way way, bool minimumPhase);
    // The response and the choice of phase at once, as an opened design brings them.
    void setDriver(crossover::Way way, crossover::WayDriver newDriver);
    // Whether any way has a driver's response.
    [[nodiscard]] bool anyDriver() const;
    // The ways' outputs as the response reads them, electrical or acoustic.
    [[nodiscard]] crossover::WayOutputs wayOutputs(bool acoustic) const;
    // The filter as it will be built with the ways' outputs, electrical or acoustic: made once a
    // change, whoever reads it first.
    [[nodiscard]] const crossover::BuiltFilter& builtFilter(bool acoustic) const;

  signals:
    // The section's captions and numbers changed (and so whatever is derived from them).
    void sectionChanged(crossover::SectionId section);
    // The choice of parts or the channel count changed.
    void orderChanged();
    // Every section went back to no edit (sectionChanged follows for each).
    void sectionsCleared();
    // A way's trims or driver changed.
    void waysChanged();

  private:
    crossover::LiveDesign live;
    EchoFigures figures;
    crossover::PartsChoice choice = crossover::PartsChoice::Fine;
    int channelCount = StartChannels;
    crossover::PerOutputWay<crossover::WayAlignment> alignments{};
    crossover::PerOutputWay<crossover::WayDriver> drivers{};
    // Each loaded driver ready for the response, made again when its response or phase changes.
    crossover::PerOutputWay<std::shared_ptr<const crossover::DriverCurve>> curves{};
    // The built filter, electrical and acoustic, until the design changes again.
    mutable std::array<std::optional<crossover::BuiltFilter>, 2> built;
    void forgetBuilt() { built = {}; }
};

} // namespace pellix
