// The section notes on the echo labels, after the typed component's own lines: what the 150 Ω feed
// does to the HighPass section, the section as built with each choice of parts, the best component
// in the advised range, and the summed level of the whole filter or of the section's pair.
#pragma once

#include "calc/live_design.h"
#include "calc/response.h"

#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace pellix {

inline constexpr std::size_t ChoiceCount = crossover::AllPartsChoices.size();

// What the echo notes need beyond the section itself: the sums, which depend on every section, and
// each section's best components, which depend on its frequency alone and take long enough that
// a keystroke in a component box must not compute them again.
class EchoFigures {
  public:
    // The summed level a section's note ends with.
    struct Sums {
        bool wholeFilter; // every section has results: the whole filter; else the section's pair
        std::array<std::optional<crossover::LevelExtremes>, ChoiceCount> extremes; // per choice
    };
    using BestComponents = std::array<std::optional<crossover::BestComponent>, ChoiceCount>;

    EchoFigures() = default;
    explicit EchoFigures(const crossover::LiveDesign& design) { update(design); }

    // Brings the figures up to the design: the sums every time, a section's best components only
    // when its frequency is not the one they were found for.
    void update(const crossover::LiveDesign& design);

    // Nothing while neither the whole filter nor the section's pair has results.
    [[nodiscard]] const std::optional<Sums>& sums(crossover::SectionId section) const {
        return sectionSums[crossover::indexOf(section)];
    }
    // The best components for the frequency the section last had results at.
    [[nodiscard]] const BestComponents& best(crossover::SectionId section) const {
        return bests[crossover::indexOf(section)].components;
    }

  private:
    struct CachedBest {
        std::optional<double> frequency; // the frequency the components were found for
        BestComponents components;
    };
    std::array<std::optional<Sums>, crossover::SectionCount> sectionSums;
    std::array<CachedBest, crossover::SectionCount> bests;
};

// The lines of a section's note after its typed component's lines, one per line; empty while the
// section has no results.
[[nodiscard]] QString sectionNote(const crossover::LiveDesign& design, crossover::SectionId section,
                                  const EchoFigures& figures, const QLocale& locale);

} // namespace pellix
