/*
 * Keeps EchoFigures current with the design. update builds the filter once for each parts choice,
 * then recomputes the sums: for the whole filter when every section has a design, otherwise for
 * each pair whose two sections both have one. It then hands every designed section to
 * updateSection. updateSection rebuilds that section's figures only when its design changed, and
 * keeps a short most-recent-first history of best components keyed by frequency.
 */
#include "calc/response/echo_figures.h"

#include "calc/response/network.h"

#include <algorithm>
#include <string>

namespace crossover {
namespace {

// The section's figures with one set of parts, or why there are none.
EchoFigures::Built buildWith(SectionId section, const SectionDesign& design, PartSet set) {
    // Missing standard parts and a missing -6 dB point each map to their own failure text.
    const auto parts = sectionParts(section, design, set);
    if (!parts) {
        return Failure{std::string(NoStandardParts)};
    }
    if (auto figures = sectionFigures(*parts)) {
        return *figures;
    }
    return Failure{std::string(NoHalfGainPoint)};
}

} // namespace

void EchoFigures::update(const LiveDesign& design) {
    const FilterDesign filter = design.filter();
    std::array<FilterParts, ChoiceCount> built;
    for (std::size_t i = 0; i < ChoiceCount; ++i) {
        built[i] = filterParts(filter.sections, setOf(AllPartsChoices[i]));
    }

    // The sums are cleared first, so a section whose pair lost a design is left with no sums
    // rather than stale ones.
    sectionSums = {};
    const bool everySection = std::all_of(filter.sections.begin(), filter.sections.end(),
                                          [](const auto& section) { return section.has_value(); });
    std::optional<Sums> whole;
    if (everySection) {
        whole = Sums{true, {}};
        for (std::size_t i = 0; i < ChoiceCount; ++i) {
            whole->extremes[i] = sumExtremes(built[i]);
        }
    }
    for (const auto& row : SectionTable) {
        const auto index = indexOf(row.id);
        const auto partner = indexOf(row.partner);
        if (everySection) {
            sectionSums[index] = whole;
        } else if (filter.sections[index] && filter.sections[partner] && index < partner) {
            // One pair, computed once for both its sections.
            Sums pair{false, {}};
            for (std::size_t i = 0; i < ChoiceCount; ++i) {
                pair.extremes[i] = pairExtremes(built[i], row.id);
            }
            sectionSums[index] = pair;
            sectionSums[partner] = pair;
        }
        if (const auto& section = filter.sections[index]) {
            updateSection(row.id, *section);
        }
    }
}

void EchoFigures::updateSection(SectionId section, const SectionDesign& design) {
    const auto index = indexOf(section);
    CachedBuilds& cached = cachedBuilds[index];
    // cached.design starts empty, so the first design always builds.
    if (cached.design != design) {
        cached.design = design;
        // The ideal build is cleared before it is recomputed. It is set only for sections fed
        // through Rs, and only when that build succeeds.
        cached.builds.ideal = std::nullopt;
        if (network::fedThroughRs(section)) {
            if (const auto ideal = buildWith(section, design, PartSet::Ideal)) {
                cached.builds.ideal = *ideal;
            }
        }
        for (std::size_t i = 0; i < ChoiceCount; ++i) {
            cached.builds.choices[i] = buildWith(section, design, setOf(AllPartsChoices[i]));
        }
    }

    BestHistory& history = bests[index];
    const auto seen = std::find_if(history.begin(), history.end(), [&design](const auto& entry) {
        return entry && entry->frequency == design.frequency;
    });
    // The frequency comes first, found now or moved up from where it was.
    const auto last = seen == history.end() ? history.end() - 1 : seen;
    // The entry is copied out before move_backward overwrites its slot.
    std::optional<CachedBest> entry = seen == history.end() ? std::nullopt : *seen;
    if (!entry) {
        entry = CachedBest{design.frequency, {}};
        for (std::size_t i = 0; i < ChoiceCount; ++i) {
            entry->components[i] = bestComponent(section, design.frequency, AllPartsChoices[i]);
        }
    }
    std::move_backward(history.begin(), last, last + 1);
    history.front() = std::move(entry);
}

const EchoFigures::BestComponents& EchoFigures::best(SectionId section) const {
    // This shared empty set is returned for sections that have no remembered frequency yet.
    static const BestComponents none{};
    const auto& latest = bests[indexOf(section)].front();
    return latest ? latest->components : none;
}

} // namespace crossover
