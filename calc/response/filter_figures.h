// What the response of a built filter comes to: the curves of its chosen and its exact parts, the
// tolerance band of the chosen ones, the figures the summary line states, and the check lines
// under it. The Build window only words and draws these.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/frequencies.h"
#include "calc/response/acoustic_figures.h"
#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/tolerance_band.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

struct FilterFigures {
    ResponseCurves chosen;
    ResponseCurves ideal;
    std::optional<ToleranceBand> band;
    // The electrical response: the sum's extremes from 20 Hz to 20 kHz and the band's.
    std::optional<LevelExtremes> sum;
    // The acoustic response: the crossover region, the sum's figures there, and the band's
    // deviations from the sum's mean.
    std::optional<FrequencyRange> region;
    std::optional<RegionFigures> regionFigures;
    // The band's extremes (electrical) or its deviations from the sum's mean (acoustic), where
    // the figures they go with exist.
    std::optional<LevelExtremes> bandFigures;
    // Whether the ways end in level stages, which undo the buffer's inversion.
    bool levelStages = false;
    // Whether the line on the buffer's inversion applies: the electrical outputs as wired, none
    // inverted by its trims.
    bool inversionNote = false;
    // The check lines, in the order they are shown.
    std::vector<std::string> checks;
};

// The check lines of the acoustic response.
[[nodiscard]] std::string unevenDriversLine();
[[nodiscard]] std::string straysLine();
// "The Low driver's data end at 987 Hz; above that it is extended along its last octave's slope."
[[nodiscard]] std::string extensionLine(const Extension& extension,
                                        std::string_view decimalSeparator);

// The figures of the built filter's chosen parts, in the acoustic response where its outputs are
// acoustic; numbers in the check lines with the decimal separator given.
[[nodiscard]] FilterFigures filterFigures(const BuiltFilter& built,
                                          std::string_view decimalSeparator);

} // namespace crossover
