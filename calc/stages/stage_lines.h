// What the builder reads of each way's output stages: the parts of its level and delay stages with
// what they give, how its driver is connected, and where its delay stages fall short.
#pragma once

#include "calc/stages/delay_stages.h"
#include "calc/stages/level_stage.h"
#include "calc/ways.h"

#include <optional>
#include <string>
#include <string_view>

namespace crossover {

// "Level -4.0 dB: Rg 18.7 kΩ, Rf 11.8 kΩ (-4.00 dB)": the level asked for, the stage's parts and
// the level they give.
[[nodiscard]] std::string levelStageLine(double levelDb, const LevelStage& stage,
                                         std::string_view decimalSeparator);

// "Delay 58 µs: 2 all-pass stages, 6.04 kΩ and 2.4 nF (58.0 µs at 20 Hz, 54.0 µs at 3.00 kHz)":
// the delay asked for, the stages' count, R and C, and the delay they give at the lowest audible
// frequency and at the way's crossover.
[[nodiscard]] std::string delayStageLine(const DelayStages& delay,
                                         std::string_view decimalSeparator);

// "Connect the High driver with its terminals swapped.": an inverted way needs no part.
[[nodiscard]] std::string swappedDriverLine(Way way);

// "High delay: 4 all-pass stages hold only 67 % of 300 µs at 3.00 kHz." where a way's stages
// hold less than HeldDelayShare of its delay at its crossover; nothing otherwise.
[[nodiscard]] std::optional<std::string> shortDelayLine(Way way, const DelayStages& delay,
                                                        std::string_view decimalSeparator);

} // namespace crossover
