/*
 * Gathers everything the response of a built filter shows into one FilterFigures: the curves of
 * the chosen and the ideal parts, the tolerance band, and either the acoustic figures in the
 * crossover region or the electrical sum's extremes. The region is found first, because the band
 * is computed over it (or over AudibleRange without it), and the region figures feed the band's
 * deviations. Check lines are appended in a fixed order: the acoustic checks, then the design
 * checks, then each way's stage checks in WayTable order.
 */
#include "calc/response/filter_figures.h"

#include "calc/response/design_checks.h"
#include "calc/value_format.h"

#include <algorithm>

namespace crossover {

std::string unevenDriversLine() {
    return "Load a response for every way, or for none, to see the acoustic sum.";
}

std::string straysLine() {
    return "The acoustic sum strays more than 3 dB from its mean: check levels, delays and "
           "polarity.";
}

std::string extensionLine(const Extension& extension, std::string_view decimalSeparator) {
    return "The " + std::string(wayName(extension.way)) + " driver's data " +
           (extension.below ? "start" : "end") + " at " +
           frequencyText(extension.frequency, decimalSeparator) + "; " +
           (extension.below ? "below" : "above") + " that it is extended along its " +
           (extension.below ? "first" : "last") + " octave's slope.";
}

FilterFigures filterFigures(const BuiltFilter& built, std::string_view decimalSeparator) {
    const FilterParts& parts = built.chosen;
    const WayOutputs& outputs = parts.outputs();
    FilterFigures figures;
    figures.levelStages = anyLevelStage(parts.stages());
    // True only for electrical outputs where no way's alignment is inverted; with an empty
    // alignment list none_of gives true.
    figures.inversionNote =
        !outputs.acoustic && std::none_of(outputs.alignment.begin(), outputs.alignment.end(),
                                          [](const auto& a) { return a.inverted; });
    figures.chosen = responseCurves(parts);
    figures.ideal = responseCurves(built.ideal, SumGroupDelay::NotWanted);
    if (outputs.acoustic) {
        figures.region = crossoverRegion(parts);
    }
    // Without a region (electrical outputs, or no region found) the band spans AudibleRange.
    figures.band = toleranceBand(parts, figures.region.value_or(AudibleRange));

    if (outputs.acoustic) {
        const auto& sumCurve = figures.chosen.way(Way::Sum);
        if (sumCurve && figures.region) {
            figures.regionFigures = regionFigures(parts, *sumCurve, *figures.region);
        }
        // Deviations are taken from the sum's mean in the region, so both the region figures and
        // the band must exist.
        if (figures.regionFigures && figures.band) {
            figures.bandFigures = bandDeviations(*figures.band, figures.regionFigures->meanDb);
        }
        if (!outputs.summable()) {
            figures.checks.push_back(unevenDriversLine());
        }
        if (figures.regionFigures && straysTooFar(*figures.regionFigures)) {
            figures.checks.push_back(straysLine());
        }
        if (figures.region) {
            for (const Extension& extension :
                 extensionsThatMatter(parts, figures.chosen, *figures.region)) {
                figures.checks.push_back(extensionLine(extension, decimalSeparator));
            }
        }
    } else {
        // The electrical sum's extremes, with no region involved; the band's own extremes follow
        // only when both exist.
        figures.sum = sumExtremes(parts);
        if (figures.sum && figures.band) {
            figures.bandFigures = bandExtremes(*figures.band);
        }
    }
    // Design checks come after the response checks and before the per-way stage checks, the order
    // in which they are shown.
    for (auto& line : designChecks(built.design, built.choice, decimalSeparator)) {
        figures.checks.push_back(std::move(line));
    }
    for (const WayRow& row : WayTable) {
        for (auto& line : parts.stagesOf(row.way).checks(row, decimalSeparator)) {
            figures.checks.push_back(std::move(line));
        }
    }
    return figures;
}

} // namespace crossover
