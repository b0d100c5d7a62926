/*
 * Builds the lines that follow a section's own note: the Rs feed effect, the section as built with
 * each parts choice, the best component in the advised range, and the summed level.
 * EchoFigures::update first builds the filter once per parts choice. It then computes sums for the
 * whole filter, or for each complete pair when some section lacks results. It also refreshes each
 * section's cached best components when that section's frequency changes. sectionNote reads those
 * figures, so update must run on the same design before the notes are built, or the sum and best
 * lines describe an older design.
 */
#include "section_notes.h"

#include "calc/bill_of_materials.h"
#include "figure_text.h"
#include "part_notes.h"

#include <QStringList>
#include <algorithm>

namespace pellix {
namespace {

using crossover::PartsChoice;
using crossover::SectionId;

constexpr int QDecimals = 3; // "Q 0.708"

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "E96 resistors", "E24 capacitors": what a section's computed parts are bought as.
QString computedPartsName(SectionId section, PartsChoice choice) {
    // Whether the computed parts are resistors is read from the slot just after EchoSlot; any
    // other section gets the word "capacitors".
    const bool resistors = crossover::sectionOf(section).resistorIn(crossover::EchoSlot + 1);
    return fromView(crossover::seriesName(crossover::computedSeries(section, choice))) +
           (resistors ? QStringLiteral(" resistors") : QStringLiteral(" capacitors"));
}

// Only the first High cell is fed through Rs.
bool fedThroughRs(SectionId section) {
    // Only HighPass gets a feed line; every other section returns nullopt from feedLine.
    return section == SectionId::HighPass;
}

// "The 150 Ω feed moves the ideal -6 dB point to 3.03 kHz (+1.02 %)."
std::optional<QString> feedLine(SectionId section, const crossover::SectionDesign& design,
                                const QLocale& locale) {
    if (!fedThroughRs(section)) {
        return std::nullopt;
    }
    // The feed line compares against the Ideal part set. If those parts or their figures cannot be
    // found, the line is dropped rather than showing a partial sentence.
    const auto ideal = crossover::sectionParts(section, design, crossover::PartSet::Ideal);
    const auto figures = ideal ? crossover::sectionFigures(*ideal) : std::nullopt;
    if (!figures) {
        return std::nullopt;
    }
    // The percentage is the -6 dB point's deviation from the section's design frequency, as in
    // "(+1.02 %)".
    return QStringLiteral("The %1 feed moves the ideal -6 dB point to %2 (%3).")
        .arg(withPrefix(crossover::SchematicBuffer.rs, Quantity::Resistance, locale),
             frequencyText(figures->halfGainFrequency, locale),
             deviationText(figures->halfGainFrequency, design.frequency, locale));
}

// "E96 resistors: -6 dB at 3.03 kHz (+1.05 %), f0 3.01 kHz, Q 0.708, within 0.20 dB of ideal".
QString asBuiltLine(SectionId section, const crossover::SectionDesign& design, PartsChoice choice,
                    const QLocale& locale) {
    const QString name = computedPartsName(section, choice) + QStringLiteral(": ");
    // The part set follows the choice, so each choice gets its own line even when one of them
    // fails.
    const auto parts = crossover::sectionParts(section, design, crossover::setOf(choice));
    if (!parts) {
        return name + QStringLiteral("no standard parts");
    }
    const auto figures = crossover::sectionFigures(*parts);
    if (!figures) {
        return name + QStringLiteral("no -6 dB point found");
    }
    // Both cells are built from the same values: the first tells for both.
    const auto& cell = figures->cells.front();
    // Q is shown with QDecimals places, as in "Q 0.708"; the -6 dB frequency is compared with the
    // design frequency, as in the feed line.
    return name + QStringLiteral("-6 dB at %1 (%2), f0 %3, Q %4, within %5 dB of ideal")
                      .arg(frequencyText(figures->halfGainFrequency, locale),
                           deviationText(figures->halfGainFrequency, design.frequency, locale),
                           frequencyText(cell.f0, locale), locale.toString(cell.q, 'f', QDecimals),
                           decimals(figures->withinDb, locale));
}

// A value in the unit the component box takes, as the box would take it: "4.99 kΩ", or the
// number alone.
crossover::ValueText inBoxUnit(SectionId section, double value, const QLocale& locale) {
    // High-pass sections take nanofarads and the others kilohms. The value is scaled by the unit's
    // exponent before formatting, so the number matches what the box expects.
    const crossover::UnitPrefix unit =
        crossover::sectionOf(section).highPass() ? crossover::Nanofarads : crossover::Kilohms;
    // The separator comes from the locale, so a comma locale gives "4,99" rather than "4.99", as
    // the box would take it.
    const QByteArray separator = locale.decimalPoint().toUtf8();
    return crossover::valueText(
        crossover::timesPowerOfTen(value, unit.exponent), unit,
        std::string_view(separator.constData(), static_cast<std::size_t>(separator.size())));
}

QString withBoxUnit(SectionId section, double value, const QLocale& locale) {
    const auto text = inBoxUnit(section, value, locale);
    return QString::fromStdString(text.number) + QLatin1Char(' ') + fromView(text.unit);
}

// "Best C1 from 4.7 to 10 nF: 5.1 nF with fine parts (within 0.10 dB), 6.8 nF with coarse parts
// (within 0.22 dB)"; nothing when no value in the range gives the section.
std::optional<QString> bestLine(SectionId section, const EchoFigures::BestComponents& best,
                                const QLocale& locale) {
    // The line is omitted only when no choice found a best value; if even one did, the others read
    // "none with … parts".
    if (std::none_of(best.begin(), best.end(), [](const auto& one) { return one.has_value(); })) {
        return std::nullopt;
    }
    QStringList choices;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        const QString parts =
            QStringLiteral("with %1 parts").arg(choiceWord(crossover::AllPartsChoices[i]));
        choices << (best[i] ? QStringLiteral("%1 %2 (within %3 dB)")
                                  .arg(withBoxUnit(section, best[i]->value, locale), parts,
                                       decimals(best[i]->withinDb, locale))
                            : QStringLiteral("none ") + parts);
    }
    // The lower bound is printed as a bare number and only the upper bound carries the unit,
    // giving "from 4.7 to 10 nF".
    return QStringLiteral("Best %1 from %2 to %3: %4")
        .arg(fromView(crossover::sectionOf(section).componentPart),
             QString::fromStdString(
                 inBoxUnit(section, crossover::BestComponentLowest, locale).number),
             withBoxUnit(section, crossover::BestComponentHighest, locale),
             choices.join(QStringLiteral(", ")));
}

// "Sum with fine parts: 0.00 dB at 20.0 Hz, -0.51 dB at 2.65 kHz", one line per choice.
QStringList sumLines(const EchoFigures::Sums& sums, const QLocale& locale) {
    QStringList lines;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        const auto& extremes = sums.extremes[i];
        // The label is "Sum" when the extremes cover the whole filter and "Pair sum" when they
        // cover only the section's pair.
        lines << QStringLiteral("%1 with %2 parts: %3")
                     .arg(sums.wholeFilter ? QStringLiteral("Sum") : QStringLiteral("Pair sum"),
                          choiceWord(crossover::AllPartsChoices[i]),
                          extremes ? extremesText(*extremes, locale)
                                   : QStringLiteral("no standard parts"));
    }
    return lines;
}

} // namespace

void EchoFigures::update(const crossover::LiveDesign& design) {
    const crossover::FilterDesign filter = design.filter();
    // Parts are built once per choice and shared by the whole-filter sums and the pair sums below.
    std::array<crossover::FilterParts, ChoiceCount> built;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        built[i] = crossover::filterParts(filter.sections,
                                          crossover::setOf(crossover::AllPartsChoices[i]));
    }

    // Clearing first means a section whose pair has become incomplete shows no sum, instead of a
    // stale one.
    sectionSums = {};
    const bool everySection = std::all_of(filter.sections.begin(), filter.sections.end(),
                                          [](const auto& section) { return section.has_value(); });
    std::optional<Sums> whole;
    // The whole-filter sums are computed once and copied into every section's slot.
    if (everySection) {
        whole = Sums{true, {}};
        for (std::size_t i = 0; i < ChoiceCount; ++i) {
            whole->extremes[i] = crossover::sumExtremes(built[i]);
        }
    }
    for (const auto& row : crossover::SectionTable) {
        const auto index = crossover::indexOf(row.id);
        const auto partner = crossover::indexOf(row.partner);
        if (everySection) {
            sectionSums[index] = whole;
        } else if (filter.sections[index] && filter.sections[partner] && index < partner) {
            // One pair, computed once for both its sections.
            Sums pair{false, {}};
            for (std::size_t i = 0; i < ChoiceCount; ++i) {
                pair.extremes[i] = crossover::pairExtremes(built[i], row.id);
            }
            sectionSums[index] = pair;
            sectionSums[partner] = pair;
        }

        const auto& section = filter.sections[index];
        CachedBest& cached = bests[index];
        // An empty cached frequency never equals a value, so the first result always computes. The
        // comparison is exact, so any change in frequency recomputes. A section without results
        // keeps its last components, which best() then returns.
        if (section && cached.frequency != section->frequency) {
            cached.frequency = section->frequency;
            for (std::size_t i = 0; i < ChoiceCount; ++i) {
                cached.components[i] = crossover::bestComponent(row.id, section->frequency,
                                                                crossover::AllPartsChoices[i]);
            }
        }
    }
}

QString sectionNote(const crossover::LiveDesign& design, SectionId section,
                    const EchoFigures& figures, const QLocale& locale) {
    const auto& live = design.section(section);
    // A section without results gets an empty note, with no feed, parts, best or sum lines.
    if (!live.hasResults()) {
        return {};
    }
    // The lines describe the design currently shown for the section.
    const crossover::SectionDesign& values = *live.shown->design;
    QStringList lines;
    if (const auto feed = feedLine(section, values, locale)) {
        lines << *feed;
    }
    // One as-built line per parts choice, in the order of AllPartsChoices.
    for (const auto choice : crossover::AllPartsChoices) {
        lines << asBuiltLine(section, values, choice, locale);
    }
    if (const auto best = bestLine(section, figures.best(section), locale)) {
        lines << *best;
    }
    if (const auto& sums = figures.sums(section)) {
        lines << sumLines(*sums, locale);
    }
    // Lines are joined with newlines, so the caller places them after the typed component's own
    // lines.
    return lines.join(QLatin1Char('\n'));
}

} // namespace pellix
