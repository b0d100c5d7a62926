// How the windows write the figures of a design as built: frequencies to three significant
// figures with the prefix that fits, levels and deviations with two decimals and a sign, and the
// sum lines the tooltips and the Build window share. Numbers in the locale given.
#pragma once

#include "calc/response/extremes.h"
#include "calc/standard_values.h"

#include <QLocale>
#include <QString>

namespace pellix {

// "134 Hz", "3.00 kHz", "20.0 kHz": rounded first, so 999.6 Hz reads "1.00 kHz"; the calculation's
// text with the locale's decimal separator.
[[nodiscard]] QString frequencyText(double hertz, const QLocale& locale);

// "+0.10", "-0.58", and "0.00" for what rounds to zero, with no sign.
[[nodiscard]] QString signedDecimals(double value, const QLocale& locale);

// "0.20": two decimals, no sign.
[[nodiscard]] QString decimals(double value, const QLocale& locale);

// "+1.05 %": how far a value lies from a reference, in per cent, as signedDecimals writes it.
[[nodiscard]] QString deviationText(double value, double reference, const QLocale& locale);

// "fine" or "coarse".
[[nodiscard]] QString choiceWord(crossover::PartsChoice choice);

// "+0.10 dB at 134 Hz, -0.58 dB at 3.75 kHz": the largest, then the smallest level and where.
[[nodiscard]] QString extremesText(const crossover::LevelExtremes& extremes, const QLocale& locale);

// "20 Hz to 20 kHz": the range the sum's extremes are sought in.
[[nodiscard]] QString audibleRangeText(const QLocale& locale);

// The locale the windows write their figures in: the user's, without grouping of thousands.
[[nodiscard]] QLocale figuresLocale();

} // namespace pellix
