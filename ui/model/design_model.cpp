#include "ui/model/design_model.h"

#include "ui/platform/byte_view.h"

#include <QLocale>
#include <algorithm>

namespace pellix {
namespace {

// The results use the user's decimal separator; the boxes are always read with a point.
QByteArray decimalSeparator() {
    return QLocale().decimalPoint().toUtf8();
}

} // namespace

void DesignModel::componentEdited(crossover::SectionId section, const QString& text) {
    live.componentEdited(section, view(text.toUtf8()), view(decimalSeparator()));
    figures.update(live);
    emit sectionChanged(section);
}

void DesignModel::frequencyEdited(crossover::SectionId section, const QString& text) {
    live.frequencyEdited(section, view(text.toUtf8()), view(decimalSeparator()));
    figures.update(live);
    emit sectionChanged(section);
}

void DesignModel::clearSections() {
    live = crossover::LiveDesign{};
    figures.update(live);
    emit sectionsCleared();
    for (const auto& section : crossover::SectionTable) {
        emit sectionChanged(section.id);
    }
}

void DesignModel::setPartsChoice(crossover::PartsChoice newChoice) {
    if (newChoice != choice) {
        choice = newChoice;
        emit orderChanged();
    }
}

void DesignModel::setChannels(int count) {
    count = std::clamp(count, MinChannels, MaxChannels);
    if (count != channelCount) {
        channelCount = count;
        emit orderChanged();
    }
}

} // namespace pellix
