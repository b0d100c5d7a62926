// What the echo notes need beyond the section's captions, kept from one change of the design to
// the next: the summed level of the whole filter or of each pair, each section's figures as built
// with either choice of parts, and its best components for the last few frequencies it had.
#pragma once

#include "calc/filter/live_design.h"
#include "calc/response/extremes.h"
#include "calc/response/section_figures.h"
#include "calc/result.h"
#include "calc/standard_values.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace crossover {

// Why a section has no figures with a choice of parts.
inline constexpr std::string_view NoStandardParts = "no standard parts";
inline constexpr std::string_view NoHalfGainPoint = "no -6 dB point found";

inline constexpr std::size_t ChoiceCount = AllPartsChoices.size();

// The figures, kept from one change of the design to the next: the sums, which depend on every
// section; each section's figures as built, found again
// only when its design changes; and its best components, which depend on its frequency alone and
// take long enough that a keystroke in a component box must not find them again.
class EchoFigures {
  public:
    // The summed level a section's note ends with.
    struct Sums {
        bool wholeFilter; // every section has results: the whole filter; else the section's pair
        std::array<std::optional<LevelExtremes>, ChoiceCount> extremes; // per choice
    };
    // A section built with one choice of parts, or why not: no standard parts, or no -6 dB
    // point found.
    using Built = Result<SectionFigures>;
    struct SectionBuilds {
        std::optional<SectionFigures> ideal; // ideal parts, feed included
        std::array<Built, ChoiceCount> choices = unbuilt();
    };
    // Every choice without standard parts, as a section is before its first design.
    [[nodiscard]] static std::array<Built, ChoiceCount> unbuilt() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<Built, ChoiceCount>{
                ((void)I, Built{Failure{std::string(NoStandardParts)}})...};
        }
        (std::make_index_sequence<ChoiceCount>{});
    }
    using BestComponents = std::array<std::optional<BestComponent>, ChoiceCount>;

    EchoFigures() = default;
    explicit EchoFigures(const LiveDesign& design) { update(design); }

    // Brings the figures up to the design: the sums every time, a section's builds when its design
    // changed, its best components when its frequency is none of the last few it had.
    void update(const LiveDesign& design);

    // Nothing while neither the whole filter nor the section's pair has results.
    [[nodiscard]] const std::optional<Sums>& sums(SectionId section) const {
        return sectionSums[indexOf(section)];
    }
    // For the design the section last had results with.
    [[nodiscard]] const SectionBuilds& builds(SectionId section) const {
        return cachedBuilds[indexOf(section)].builds;
    }
    [[nodiscard]] const BestComponents& best(SectionId section) const;

  private:
    // Typing a digit and deleting it again comes back to a frequency already seen.
    static constexpr std::size_t RememberedFrequencies = 4;

    struct CachedBuilds {
        std::optional<SectionDesign> design; // the design they were found for
        SectionBuilds builds;
    };
    struct CachedBest {
        double frequency;
        BestComponents components;
    };
    // Per section, the most recent frequency first.
    using BestHistory = std::array<std::optional<CachedBest>, RememberedFrequencies>;

    void updateSection(SectionId section, const SectionDesign& design);

    std::array<std::optional<Sums>, SectionCount> sectionSums;
    std::array<CachedBuilds, SectionCount> cachedBuilds;
    std::array<BestHistory, SectionCount> bests;
};

} // namespace crossover
