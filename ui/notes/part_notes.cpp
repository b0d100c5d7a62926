#include "ui/notes/part_notes.h"

#include "calc/export/bill_of_materials.h"
#include "calc/two_part_values.h"
#include "ui/notes/figure_text.h"
#include "ui/platform/byte_view.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pellix {
namespace {

using crossover::PartsChoice;
using crossover::Series;

// One value label as the notes see it.
struct PartOnLabel {
    QString name;  // "Ra1"
    QString shown; // the label's text, "22507.908"
    float value;   // the number behind it
    Quantity quantity;
    QString exactAs; // for a doubled part: the unit part two of which make it exactly; else empty
    bool computed;   // one of the section's four computed parts, not the typed component
};

// The part on a section's label in a slot, as the label shows it now.
PartOnLabel partAt(const crossover::FilterSection& section, const crossover::SectionState& shown,
                   std::size_t slot) {
    const Quantity quantity =
        section.resistorIn(slot) ? Quantity::Resistance : Quantity::Capacitance;
    if (slot == crossover::EchoSlot) {
        return {fromView(section.componentPart),
                QString::fromStdString(shown.echo),
                shown.component,
                quantity,
                {},
                false};
    }
    const auto& output = section.outputs[slot - 1];
    const bool doubled = output.value == crossover::OutputValue::Doubled;
    const crossover::SectionDesign values = shown.design.value_or(crossover::SectionDesign{});
    // A doubled part is made exactly by two of the unit part of its own cell.
    return {fromView(output.part),
            QString::fromStdString(shown.outputs[slot - 1]),
            doubled ? values.doubled : values.unit,
            quantity,
            doubled ? fromView(section.outputs[(slot - 1) ^ 1U].part) : QString(),
            true};
}

// The part while its label shows a value worth a note: not blank, not zero.
std::optional<PartOnLabel> partWithValue(const crossover::LiveDesign& design,
                                         crossover::SectionId id, std::size_t slot,
                                         const QLocale& locale) {
    const auto& shown = design.section(id).shown;
    if (!shown) {
        return std::nullopt;
    }
    PartOnLabel part = partAt(crossover::sectionOf(id), *shown, slot);
    if (part.value == 0.0F || part.shown.isEmpty() || part.shown == locale.decimalPoint()) {
        return std::nullopt;
    }
    return part;
}

QString idealUnit(Quantity quantity) {
    return quantity == Quantity::Resistance ? QStringLiteral("\u03a9") : QStringLiteral("nF");
}

Series seriesFor(Quantity quantity, PartsChoice choice) {
    return crossover::seriesFor(quantity == Quantity::Resistance ? crossover::Passive::Resistor
                                                                 : crossover::Passive::Capacitor,
                                choice);
}

QString seriesLabel(Series series) {
    return fromView(crossover::seriesName(series));
}

// The label's text without a separator that ends it: "10." reads as "10".
QString trimmedShown(const QString& shown, const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    return shown.endsWith(separator) ? shown.chopped(separator.size()) : shown;
}

QString idealValue(const PartOnLabel& part, const QLocale& locale) {
    return trimmedShown(part.shown, locale) + QLatin1Char(' ') + idealUnit(part.quantity);
}

std::optional<crossover::StandardValue> nearest(const PartOnLabel& part, Series series) {
    return crossover::nearestStandardValue(static_cast<double>(part.value), series);
}

} // namespace

namespace {

QString joinedIn(Quantity quantity) {
    return quantity == Quantity::Resistance ? QStringLiteral("series") : QStringLiteral("parallel");
}

// "E24 pair: 3 kΩ + 750 Ω in series = 3.750 kΩ (-0.04 %)": two standard parts that add up to
// the ideal value more closely than one.
QString pairLine(const PartOnLabel& part, const QLocale& locale) {
    const QString name = seriesLabel(Series::E24) + QStringLiteral(" pair: ");
    const auto pair = crossover::twoPartValue(static_cast<double>(part.value));
    if (!pair) {
        return name + QStringLiteral("no standard values");
    }
    return name + QStringLiteral("%1 + %2 in %3 = %4 (%5 %)")
                      .arg(withPrefix(pair->larger, part.quantity, locale),
                           withPrefix(pair->smaller, part.quantity, locale),
                           joinedIn(part.quantity), fourFigures(pair->total, part.quantity, locale),
                           signedDecimals(pair->deviationPercent, locale));
}

QString partNote(const PartOnLabel& part, const QLocale& locale) {
    QStringList lines{part.name + QStringLiteral(" = ") + idealValue(part, locale)};
    for (const auto choice : crossover::AllPartsChoices) {
        const Series series = seriesFor(part.quantity, choice);
        const auto standard = nearest(part, series);
        lines << seriesLabel(series) + QStringLiteral(": ") +
                     (standard ? QStringLiteral("%1 (%2 %)")
                                     .arg(withPrefix(standard->value, part.quantity, locale),
                                          signedDecimals(standard->deviationPercent, locale))
                               : QStringLiteral("no standard value"));
    }
    if (part.computed) {
        lines << pairLine(part, locale);
    }
    if (!part.exactAs.isEmpty()) {
        lines << QStringLiteral("Exact: two %1 in %2, which keeps Q at 0.707 in any series")
                     .arg(part.exactAs, joinedIn(part.quantity));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString labelNote(const crossover::LiveDesign& design, crossover::SectionId id, std::size_t slot,
                  const QLocale& locale, const EchoFigures& figures) {
    const auto part = partWithValue(design, id, slot, locale);
    if (!part) {
        return {};
    }
    QString note = partNote(*part, locale);
    if (slot == crossover::EchoSlot && design.section(id).hasResults()) {
        note += QLatin1Char('\n') + sectionNote(design, id, figures, locale);
    }
    return note;
}

QString partToolTip(const crossover::LiveDesign& design, const QString& part, const QLocale& locale,
                    const EchoFigures& figures) {
    // The buffer's parts have no label: their name and the value the schematic fixes.
    for (const auto& fixed : crossover::BufferPartsTable) {
        if (fromView(fixed.name) == part) {
            const QByteArray separator = locale.decimalPoint().toUtf8();
            const auto value = crossover::valueText(fixed.value, fixed.kind, view(separator));
            return QStringLiteral("%1 %2 %3")
                .arg(part, QString::fromStdString(value.number), fromView(value.unit));
        }
    }
    for (const auto& section : crossover::SectionTable) {
        for (std::size_t slot = 0; slot < crossover::LabelsPerSection; ++slot) {
            if (fromView(section.partIn(slot)) == part) {
                const QString note = labelNote(design, section.id, slot, locale, figures);
                return note.isEmpty() ? part : note;
            }
        }
    }
    return part;
}

} // namespace pellix
