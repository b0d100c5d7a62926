// The section notes on the echo labels, after the typed component's own lines: what the 150 Ω feed
// does to the HighPass section, the section as built with each choice of parts, the best component
// in the advised range, and the summed level of the whole filter or of the section's pair.
#pragma once

#include "calc/live_design.h"
#include "calc/response/extremes.h"
#include "calc/response/section_figures.h"

#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace pellix {

inline constexpr std::size_t ChoiceCount = crossover::AllPartsChoices.size();

// What the echo notes need beyond the section's captions, kept from one change of the design to
// the next: the sums, which depend on every section; each section's figures as built, found again
// only when its design changes; and its best components, which depend on its frequency alone and
// take long enough that a keystroke in a component box must not find them again.
class EchoFigures {
  public:
    // The summed level a section's note ends with.
    struct Sums {
        bool wholeFilter; // every section has results: the whole filter; else the section's pair
        std::array<std::optional<crossover::LevelExtremes>, ChoiceCount> extremes; // per choice
    };
    // A section built with one choice of parts: nothing without standard parts, and no figures
    // when its -6 dB point cannot be found.
    using Built = std::optional<std::optional<crossover::SectionFigures>>;
    struct SectionBuilds {
        std::optional<crossover::SectionFigures> ideal; // ideal parts, feed included
        std::array<Built, ChoiceCount> choices;
    };
    using BestComponents = std::array<std::optional<crossover::BestComponent>, ChoiceCount>;

    EchoFigures() = default;
    explicit EchoFigures(const crossover::LiveDesign& design) { update(design); }

    // Brings the figures up to the design: the sums every time, a section's builds when its design
    // changed, its best components when its frequency is none of the last few it had.
    void update(const crossover::LiveDesign& design);

    // Nothing while neither the whole filter nor the section's pair has results.
    [[nodiscard]] const std::optional<Sums>& sums(crossover::SectionId section) const {
        return sectionSums[crossover::indexOf(section)];
    }
    // For the design the section last had results with.
    [[nodiscard]] const SectionBuilds& builds(crossover::SectionId section) const {
        return cachedBuilds[crossover::indexOf(section)].builds;
    }
    [[nodiscard]] const BestComponents& best(crossover::SectionId section) const;

  private:
    // Typing a digit and deleting it again comes back to a frequency already seen.
    static constexpr std::size_t RememberedFrequencies = 4;

    struct CachedBuilds {
        std::optional<crossover::SectionDesign> design; // the design they were found for
        SectionBuilds builds;
    };
    struct CachedBest {
        double frequency;
        BestComponents components;
    };
    // Per section, the most recent frequency first.
    using BestHistory = std::array<std::optional<CachedBest>, RememberedFrequencies>;

    void updateSection(crossover::SectionId section, const crossover::SectionDesign& design);

    std::array<std::optional<Sums>, crossover::SectionCount> sectionSums;
    std::array<CachedBuilds, crossover::SectionCount> cachedBuilds;
    std::array<BestHistory, crossover::SectionCount> bests;
};

// The lines of a section's note after its typed component's lines, one per line; empty while the
// section has no results.
[[nodiscard]] QString sectionNote(const crossover::LiveDesign& design, crossover::SectionId section,
                                  const EchoFigures& figures, const QLocale& locale);

} // namespace pellix
