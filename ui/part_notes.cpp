/*
 * Builds the tooltip texts of the value labels. partToolTip finds the section and slot whose label
 * carries a part name, and labelNote reads what that label shows now. partNote then lists the
 * ideal value, the nearest standard value in each series with its deviation, and, for a doubled
 * part, how two unit parts make it. On the echo slot of a section with results, sectionNote adds
 * how each parts choice builds the section and, when the partner section also has results, the
 * summed pair's peak. All numbers pass through the local formatting helpers, which fix the
 * decimals, drop "-0.00" and add SI prefixes.
 */
#include "part_notes.h"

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
};

// The length is passed explicitly, so the view need not be null-terminated.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The part on a section's label in a slot, as the label shows it now.
PartOnLabel partAt(const crossover::FilterSection& section, const crossover::SectionState& shown,
                   std::size_t slot) {
    // The section's layout decides per slot whether the part there is a resistor or a capacitor.
    const Quantity quantity =
        section.resistorIn(slot) ? Quantity::Resistance : Quantity::Capacitance;
    // The echo label shows the chosen component: its text is shown.echo and its number is
    // shown.component, and it is never a doubled part.
    if (slot == crossover::EchoSlot) {
        return {fromView(section.componentPart),
                QString::fromStdString(shown.echo),
                shown.component,
                quantity,
                {}};
    }
    // Outputs are indexed one below their slot, since the echo label comes first.
    const auto& output = section.outputs[slot - 1];
    // (slot - 1) ^ 1 pairs outputs 0 with 1 and 2 with 3, so the unit part is the other output of
    // the same cell; slot 2 gives index 1, whose partner is index 0.
    const bool doubled = output.value == crossover::OutputValue::Doubled;
    // Without a design, a default SectionDesign supplies the unit and doubled values.
    const crossover::SectionDesign values = shown.design.value_or(crossover::SectionDesign{});
    // A doubled part is made exactly by two of the unit part of its own cell.
    return {fromView(output.part), QString::fromStdString(shown.outputs[slot - 1]),
            doubled ? values.doubled : values.unit, quantity,
            doubled ? fromView(section.outputs[(slot - 1) ^ 1U].part) : QString()};
}

// The part while its label shows a value worth a note: not blank, not zero.
std::optional<PartOnLabel> partWithValue(const crossover::LiveDesign& design,
                                         crossover::SectionId id, std::size_t slot,
                                         const QLocale& locale) {
    // A section with no shown state gives no note.
    const auto& shown = design.section(id).shown;
    if (!shown) {
        return std::nullopt;
    }
    PartOnLabel part = partAt(crossover::sectionOf(id), *shown, slot);
    // A zero value, an empty label, or a label holding only the decimal separator (as while
    // typing) is not worth a note.
    if (part.value == 0.0F || part.shown.isEmpty() || part.shown == locale.decimalPoint()) {
        return std::nullopt;
    }
    return part;
}

struct Prefix {
    int exponent;
    const char* symbol;
};

// Engineering prefixes from pico to giga; a standard value falls in one of their ranges.
constexpr auto Prefixes = std::to_array<Prefix>(
    {{-12, "p"}, {-9, "n"}, {-6, "\u00b5"}, {-3, "m"}, {0, ""}, {3, "k"}, {6, "M"}, {9, "G"}});

constexpr int ValueDigits = 3;     // a standard value has at most three significant digits
constexpr int PercentDecimals = 2; // "+0.41 %"
constexpr int FrequencyDecimals = 2;
constexpr int QDecimals = 3;
constexpr int GainDecimals = 2;

// Where the label shows nanofarads, the notes work in farads.
double inBaseUnit(double value, Quantity quantity) {
    // Farads let withPrefix pick the prefix: 470 nF becomes 4.7e-7 F and is shown as "470 nF".
    return quantity == Quantity::Capacitance ? value * crossover::FaradsPerNanofarad : value;
}

QString unitSymbol(Quantity quantity) {
    // This symbol follows a prefix on a value in base units.
    return quantity == Quantity::Resistance ? QStringLiteral("\u03a9") : QStringLiteral("F");
}

// This unit follows the label's own text, which is in nanofarads.
QString idealUnit(Quantity quantity) {
    return quantity == Quantity::Resistance ? QStringLiteral("\u03a9") : QStringLiteral("nF");
}

Series seriesFor(Quantity quantity, PartsChoice choice) {
    const auto series = crossover::seriesOf(choice);
    // seriesOf gives both series of a choice, and the part's kind picks one.
    return quantity == Quantity::Resistance ? series.resistors : series.capacitors;
}

QString seriesLabel(Series series) {
    const auto name = crossover::seriesName(series);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString kindWord(Quantity quantity) {
    return quantity == Quantity::Resistance ? QStringLiteral("resistors")
                                            : QStringLiteral("capacitors");
}

// A fixed number of decimals, and no "-0.00" for a value that rounds to zero.
QString fixed(const QLocale& locale, double value, int decimals) {
    // With 2 decimals, half is 0.005, so -0.004 prints as "0.00" rather than "-0.00".
    const double half = 0.5 * std::pow(10.0, -decimals);
    return locale.toString(std::abs(value) < half ? 0.0 : value, 'f', decimals);
}

QString signedFixed(const QLocale& locale, double value, int decimals) {
    const QString text = fixed(locale, value, decimals);
    // A plus sign is added only when the value is positive and does not round to zero: 0.41 gives
    // "+0.41", but 0.004 gives "0.00".
    return value > 0.0 && text != fixed(locale, 0.0, decimals) ? locale.positiveSign() + text
                                                               : text;
}

// Three significant digits without an exponent: 495, 49.5, 4.95.
QString significant(const QLocale& locale, double value) {
    // magnitude is floor(log10|v|): 495 gives 2 and 0 decimals, 4.95 gives 0 and 2 decimals,
    // 0.0495 gives -2 and 4 decimals; zero gets 2 decimals.
    const int magnitude =
        value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(value))));
    return fixed(locale, value, std::max(0, ValueDigits - 1 - magnitude));
}

QString hertz(const QLocale& locale, double frequency) {
    // The shortest digits that round-trip, so 1000 prints as "1000 Hz".
    return locale.toString(frequency, 'f', QLocale::FloatingPointShortest) + QStringLiteral(" Hz");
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
    // The label's float is widened to double; there may be no standard value in the series.
    return crossover::nearestStandardValue(static_cast<double>(part.value), series);
}

} // namespace

QString withPrefix(double value, Quantity quantity, const QLocale& locale) {
    const double base = inBaseUnit(value, quantity);
    // The decimal exponent of the base value: 22600 Ω gives 4.
    const int decade = base == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(base))));
    // The largest prefix that leaves at least one whole digit; a hair below a power of a
    // thousand still counts as that power.
    const Prefix* chosen = &Prefixes.front();
    // Prefixes run upward, so the loop ends on the largest exponent not above the decade; anything
    // below pico keeps pico. For 22600 Ω, k (3) is chosen, giving "22.6 kΩ".
    for (const auto& prefix : Prefixes) {
        if (prefix.exponent <= decade) {
            chosen = &prefix;
        }
    }
    const double scaled = base / std::pow(10.0, chosen->exponent);
    // 'g' with three significant digits matches the digits of a standard value.
    return locale.toString(scaled, 'g', ValueDigits) + QLatin1Char(' ') +
           QString::fromUtf8(chosen->symbol) + unitSymbol(quantity);
}

namespace {

QString partNote(const PartOnLabel& part, const QLocale& locale) {
    // The first line repeats the label's text in its own unit, for example "Ra1 = 22507.908 Ω".
    QStringList lines{part.name + QStringLiteral(" = ") + idealValue(part, locale)};
    // One line per parts choice, each using the series of that choice for this part's kind.
    for (const auto choice : crossover::AllPartsChoices) {
        const Series series = seriesFor(part.quantity, choice);
        const auto standard = nearest(part, series);
        lines << seriesLabel(series) + QStringLiteral(": ") +
                     (standard ? QStringLiteral("%1 (%2 %)")
                                     .arg(withPrefix(standard->value, part.quantity, locale),
                                          signedFixed(locale, standard->deviationPercent,
                                                      PercentDecimals))
                               : QStringLiteral("no standard value"));
    }
    if (!part.exactAs.isEmpty()) {
        // Resistances add in series and capacitances add in parallel, so two unit parts make
        // exactly the doubled value.
        lines << QStringLiteral("Exact: two %1 in %2, which keeps Q at 0.707 in any series")
                     .arg(part.exactAs, part.quantity == Quantity::Resistance
                                            ? QStringLiteral("series")
                                            : QStringLiteral("parallel"));
    }
    return lines.join(QLatin1Char('\n'));
}

QString sectionNote(crossover::SectionId section, const crossover::SectionDesign& design,
                    const std::optional<crossover::SectionDesign>& partner, const QLocale& locale) {
    const auto& row = crossover::sectionOf(section);
    // The kind in the first output slot names this section's lines, and the partner's lines are
    // named for the other kind.
    const Quantity computed =
        row.resistorIn(crossover::EchoSlot + 1) ? Quantity::Resistance : Quantity::Capacitance;
    const Quantity partnerComputed =
        computed == Quantity::Resistance ? Quantity::Capacitance : Quantity::Resistance;
    const auto choiceName = [](Quantity quantity, PartsChoice choice) {
        return seriesLabel(seriesFor(quantity, choice)) + QLatin1Char(' ') + kindWord(quantity);
    };

    // The section as built with each choice, once for both kinds of line.
    std::array<std::optional<crossover::BuiltSection>, crossover::AllPartsChoices.size()> builds;
    // Each choice is built once and reused by both loops below; a build is empty when the choice
    // has no standard parts for the design.
    std::transform(
        crossover::AllPartsChoices.begin(), crossover::AllPartsChoices.end(), builds.begin(),
        [&](PartsChoice choice) { return crossover::buildSection(section, design, choice); });

    QStringList lines;
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const auto choice = crossover::AllPartsChoices[i];
        const auto& built = builds[i];
        QString line = choiceName(computed, choice) + QStringLiteral(": ");
        if (built) {
            line += QStringLiteral("f0 %1 Hz, Q %2, -6 dB at %3 Hz, %4 dB at %5")
                        .arg(fixed(locale, built->cell.f0, FrequencyDecimals),
                             fixed(locale, built->cell.q, QDecimals),
                             fixed(locale, built->halfGainFrequency, FrequencyDecimals),
                             signedFixed(locale, built->gainAtDesignDb, GainDecimals),
                             hertz(locale, design.frequency));
        } else {
            line += QStringLiteral("no standard parts");
        }
        lines << line;
    }
    // Pair lines are written only when the partner's design was given.
    if (partner) {
        const auto other = crossover::pairPartner(section);
        for (std::size_t i = 0; i < builds.size(); ++i) {
            const auto choice = crossover::AllPartsChoices[i];
            const auto& built = builds[i];
            // The partner is built with the same choice, and a pair is skipped when either side
            // could not be built.
            const auto partnerBuilt = crossover::buildSection(other, *partner, choice);
            if (!built || !partnerBuilt) {
                continue;
            }
            // pairPeak takes the high-pass cell and frequency first, so the two sides are ordered
            // by whether this row is the high-pass one.
            const bool highPass = row.highPass();
            const auto& hp = highPass ? *built : *partnerBuilt;
            const auto& lp = highPass ? *partnerBuilt : *built;
            const double hpFrequency = highPass ? design.frequency : partner->frequency;
            const double lpFrequency = highPass ? partner->frequency : design.frequency;
            const auto peak = crossover::pairPeak(hp.cell, lp.cell, hpFrequency, lpFrequency);
            lines << QStringLiteral("%1 with %2: sum %3 dB at %4 Hz")
                         .arg(choiceName(computed, choice), choiceName(partnerComputed, choice),
                              signedFixed(locale, peak.deviationDb, GainDecimals),
                              significant(locale, peak.frequency));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QLocale notesLocale() {
    QLocale locale;
    // Without group separators the numbers read like the labels' text: "22507.908", not
    // "22,507.908".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString labelNote(const crossover::LiveDesign& design, crossover::SectionId id, std::size_t slot,
                  const QLocale& locale) {
    const auto part = partWithValue(design, id, slot, locale);
    // No value worth a note gives an empty text, which partToolTip replaces with the part's name.
    if (!part) {
        return {};
    }
    QString note = partNote(*part, locale);
    const auto& section = design.section(id);
    // Only the echo label of a section with results carries the section note, and the partner's
    // design is passed only when the partner has results too.
    if (slot == crossover::EchoSlot && section.hasResults()) {
        const auto& partner = design.section(crossover::pairPartner(id));
        note += QLatin1Char('\n') +
                sectionNote(id, *section.shown->design,
                            partner.hasResults() ? partner.shown->design : std::nullopt, locale);
    }
    return note;
}

QString partToolTip(const crossover::LiveDesign& design, const QString& part,
                    const QLocale& locale) {
    // Every label of every section is searched for the part's name and the first match is used; a
    // name that is not found, or a label with no note, yields the name itself.
    for (const auto& section : crossover::SectionTable) {
        for (std::size_t slot = 0; slot < crossover::LabelsPerSection; ++slot) {
            if (fromView(section.partIn(slot)) == part) {
                const QString note = labelNote(design, section.id, slot, locale);
                return note.isEmpty() ? part : note;
            }
        }
    }
    return part;
}

} // namespace pellix
