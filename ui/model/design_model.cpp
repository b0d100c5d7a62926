/*
 * Carries each edit into one place: every setter changes its part of the state, drops the cached
 * built filters through forgetBuilt, then emits the signal for what changed. Box edits go to the
 * live design and bring the echo figures up to it. Way setters keep each way's driver curve in
 * step with its response and its phase choice. builtFilter rebuilds lazily, once after a change,
 * for whichever of electrical or acoustic is read.
 */
#include "ui/model/design_model.h"

#include "calc/drivers/driver_curve.h"
#include "calc/export/design_file.h"
#include "ui/platform/byte_view.h"

#include <QLocale>
#include <algorithm>

namespace pellix {
namespace {

// The results use the user's decimal separator; the boxes are always read with a point.
QByteArray decimalSeparator() {
    // Read at each call, so a default locale set while the program runs applies to the next edit.
    return QLocale().decimalPoint().toUtf8();
}

} // namespace

void DesignModel::componentEdited(crossover::SectionId section, const QString& text) {
    live.componentEdited(section, view(text.toUtf8()), view(decimalSeparator()));
    // Figures update before forgetBuilt and the signal, so a slot reacting to sectionChanged
    // already sees figures matching the new text.
    figures.update(live);
    forgetBuilt();
    emit sectionChanged(section);
}

void DesignModel::frequencyEdited(crossover::SectionId section, const QString& text) {
    live.frequencyEdited(section, view(text.toUtf8()), view(decimalSeparator()));
    figures.update(live);
    forgetBuilt();
    emit sectionChanged(section);
}

void DesignModel::clearSections() {
    // Emits sectionsCleared before one sectionChanged per SectionTable entry, so listeners can
    // reset wholesale before the per-section updates.
    live = crossover::LiveDesign{};
    figures.update(live);
    forgetBuilt();
    emit sectionsCleared();
    for (const auto& section : crossover::SectionTable) {
        emit sectionChanged(section.id);
    }
}

void DesignModel::setPartsChoice(crossover::PartsChoice newChoice) {
    if (newChoice != choice) {
        choice = newChoice;
        forgetBuilt();
        emit orderChanged();
    }
}

void DesignModel::setChannels(int count) {
    // An out-of-range count is clamped rather than refused; only the clamped value is compared
    // with the held one.
    count = std::clamp(count, MinChannels, MaxChannels);
    if (count != channelCount) {
        channelCount = count;
        forgetBuilt();
        emit orderChanged();
    }
}

bool DesignModel::holdsMoreThanBoxes() const {
    // A default document stands for the start state.
    const crossover::DesignDocument start;
    return partsChoice() != start.parts || channels() != start.channels ||
           alignments != start.alignment ||
           std::ranges::any_of(drivers, [](const crossover::WayDriver& driver) {
               return driver.response.has_value();
           });
}

const crossover::WayAlignment& DesignModel::alignment(crossover::Way way) const {
    return alignments[crossover::indexOf(way)];
}

void DesignModel::setAlignment(crossover::Way way, const crossover::WayAlignment& newAlignment) {
    crossover::WayAlignment& held = alignments[crossover::indexOf(way)];
    if (held != newAlignment) {
        held = newAlignment;
        forgetBuilt();
        emit waysChanged();
    }
}

const crossover::WayDriver& DesignModel::driver(crossover::Way way) const {
    return drivers[crossover::indexOf(way)];
}

void DesignModel::setDriverResponse(crossover::Way way,
                                    std::optional<crossover::DriverResponse> response) {
    const std::size_t w = crossover::indexOf(way);
    drivers[w].response = std::move(response);
    const auto& held = drivers[w].response;
    if (held) {
        // A new file starts with its own phase when it has one, whatever the way's last file took.
        drivers[w].minimumPhase = crossover::takesMinimumPhase(*held, false);
    }
    // A cleared response clears its curve too, so wayOutputs hands a null curve for that way.
    curves[w] = held
                    ? std::make_shared<const crossover::DriverCurve>(*held, drivers[w].minimumPhase)
                    : nullptr;
    forgetBuilt();
    emit waysChanged();
}

void DesignModel::setMinimumPhase(crossover::Way way, bool minimumPhase) {
    const std::size_t w = crossover::indexOf(way);
    const auto& held = drivers[w].response;
    // With a response, takesMinimumPhase may override the request. Without one, the request is
    // stored as is. Only a resulting change rebuilds the curve and notifies.
    minimumPhase = held ? crossover::takesMinimumPhase(*held, minimumPhase) : minimumPhase;
    if (minimumPhase == drivers[w].minimumPhase) {
        return;
    }
    drivers[w].minimumPhase = minimumPhase;
    if (held) {
        curves[w] = std::make_shared<const crossover::DriverCurve>(*held, minimumPhase);
    }
    forgetBuilt();
    emit waysChanged();
}

void DesignModel::setDriver(crossover::Way way, crossover::WayDriver newDriver) {
    const std::size_t w = crossover::indexOf(way);
    const auto& response = newDriver.response;
    if (response) {
        // Normalized before comparing, so a driver whose phase the response overrides can equal
        // the held one and change nothing.
        newDriver.minimumPhase = crossover::takesMinimumPhase(*response, newDriver.minimumPhase);
    }
    if (newDriver == drivers[w]) {
        return;
    }
    drivers[w] = std::move(newDriver);
    const auto& held = drivers[w].response;
    curves[w] = held
                    ? std::make_shared<const crossover::DriverCurve>(*held, drivers[w].minimumPhase)
                    : nullptr;
    forgetBuilt();
    emit waysChanged();
}

bool DesignModel::anyDriver() const {
    return std::any_of(drivers.begin(), drivers.end(),
                       [](const crossover::WayDriver& d) { return d.response.has_value(); });
}

crossover::WayOutputs DesignModel::wayOutputs(bool acoustic) const {
    return {alignments, acoustic, curves};
}

const crossover::BuiltFilter& DesignModel::builtFilter(bool acoustic) const {
    // Slot 0 is electrical, slot 1 acoustic. Each stays empty after forgetBuilt until its first
    // read.
    std::optional<crossover::BuiltFilter>& kept = built[acoustic ? 1 : 0];
    if (!kept) {
        kept = crossover::buildFilter(live.filter(), choice, wayOutputs(acoustic));
    }
    return *kept;
}

} // namespace pellix
