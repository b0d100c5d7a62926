#include "ui/notes/section_notes.h"

#include "calc/export/bill_of_materials.h"
#include "calc/response/network.h"
#include "ui/notes/figure_text.h"
#include "ui/notes/value_text.h"
#include "ui/platform/byte_view.h"

#include <QStringList>
#include <algorithm>

namespace pellix {
namespace {

using crossover::PartsChoice;
using crossover::SectionId;

constexpr int QDecimals = 3; // "Q 0.708"

// "E96 resistors", "E24 capacitors": what a section's computed parts are bought as.
QString computedPartsName(SectionId section, PartsChoice choice) {
    const bool resistors = crossover::sectionOf(section).resistorIn(crossover::EchoSlot + 1);
    return fromView(
               crossover::seriesName(crossover::seriesFor(section, /*component=*/false, choice))) +
           (resistors ? QStringLiteral(" resistors") : QStringLiteral(" capacitors"));
}

// "The 150 Ω feed moves the ideal -6 dB point to 3.03 kHz (+1.02 %)."
std::optional<QString> feedLine(SectionId section, const crossover::SectionDesign& design,
                                const EchoFigures::SectionBuilds& builds, const QLocale& locale) {
    if (!crossover::network::fedThroughRs(section) || !builds.ideal) {
        return std::nullopt;
    }
    return QStringLiteral("The %1 feed moves the ideal -6 dB point to %2 (%3).")
        .arg(withPrefix(crossover::SchematicBuffer.rs, Quantity::Resistance, locale),
             frequencyText(builds.ideal->halfGainFrequency, locale),
             deviationText(builds.ideal->halfGainFrequency, design.frequency, locale));
}

// "E96 resistors: -6 dB at 3.03 kHz (+1.05 %), f0 3.01 kHz, Q 0.708, within 0.20 dB of ideal".
QString asBuiltLine(SectionId section, const crossover::SectionDesign& design, PartsChoice choice,
                    const EchoFigures::Built& built, const QLocale& locale) {
    const QString name = computedPartsName(section, choice) + QStringLiteral(": ");
    if (!built) {
        return name + QString::fromStdString(built.reason());
    }
    // Both cells are built from the same values: the first tells for both.
    const auto& cell = built->cells.front();
    return name + QStringLiteral("-6 dB at %1 (%2), f0 %3, Q %4, within %5 dB of ideal")
                      .arg(frequencyText(built->halfGainFrequency, locale),
                           deviationText(built->halfGainFrequency, design.frequency, locale),
                           frequencyText(cell.f0, locale), locale.toString(cell.q, 'f', QDecimals),
                           decimals(built->withinDb, locale));
}

// A value in the unit the component box takes, as the box would take it: "4.99 kΩ", or the
// number alone.
crossover::ValueText inBoxUnit(SectionId section, double value, const QLocale& locale) {
    const crossover::UnitPrefix unit =
        crossover::sectionOf(section).highPass() ? crossover::Nanofarads : crossover::Kilohms;
    const QByteArray separator = locale.decimalPoint().toUtf8();
    return crossover::valueText(crossover::timesPowerOfTen(value, unit.exponent), unit,
                                view(separator));
}

QString withBoxUnit(SectionId section, double value, const QLocale& locale) {
    const auto text = inBoxUnit(section, value, locale);
    return QString::fromStdString(text.number) + QLatin1Char(' ') + fromView(text.unit);
}

// "Best C1 from 4.7 to 10 nF: 5.1 nF with fine parts (within 0.10 dB), 6.8 nF with coarse parts
// (within 0.22 dB)"; nothing when no value in the range gives the section.
std::optional<QString> bestLine(SectionId section, const EchoFigures::BestComponents& best,
                                const QLocale& locale) {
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
    return QStringLiteral("Best %1 from %2 to %3: %4")
        .arg(fromView(crossover::sectionOf(section).componentPart),
             QString::fromStdString(inBoxUnit(section, crossover::AdvisedLowest, locale).number),
             withBoxUnit(section, crossover::AdvisedHighest, locale),
             choices.join(QStringLiteral(", ")));
}

// "Sum with fine parts: 0.00 dB at 20.0 Hz, -0.51 dB at 2.65 kHz", one line per choice.
QStringList sumLines(const EchoFigures::Sums& sums, const QLocale& locale) {
    QStringList lines;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        const auto& extremes = sums.extremes[i];
        lines << QStringLiteral("%1 with %2 parts: %3")
                     .arg(sums.wholeFilter ? QStringLiteral("Sum") : QStringLiteral("Pair sum"),
                          choiceWord(crossover::AllPartsChoices[i]),
                          extremes ? extremesText(*extremes, locale)
                                   : fromView(crossover::NoStandardParts));
    }
    return lines;
}

} // namespace

QString sectionNote(const crossover::LiveDesign& design, SectionId section,
                    const EchoFigures& figures, const QLocale& locale) {
    const auto& live = design.section(section);
    if (!live.hasResults()) {
        return {};
    }
    const crossover::SectionDesign& values = *live.shown->design;
    const auto& builds = figures.builds(section);
    QStringList lines;
    if (const auto feed = feedLine(section, values, builds, locale)) {
        lines << *feed;
    }
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        lines << asBuiltLine(section, values, crossover::AllPartsChoices[i], builds.choices[i],
                             locale);
    }
    if (const auto best = bestLine(section, figures.best(section), locale)) {
        lines << *best;
    }
    if (const auto& sums = figures.sums(section)) {
        lines << sumLines(*sums, locale);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace pellix
