// A part's value as the notes write it: in ohms or farads with the SI prefix that fits.
#pragma once

#include <QLocale>
#include <QString>

namespace pellix {

enum class Quantity {
    Resistance,  // in ohms
    Capacitance, // in nanofarads
};

// A value in ohms or nanofarads with an SI prefix and the unit's symbol: "22.6 kΩ", "470 pF".
[[nodiscard]] QString withPrefix(double value, Quantity quantity, const QLocale& locale);

// A value to four significant figures with its prefix: "3.750 kΩ", "7.500 nF". Rounded first,
// so that 999.96 Ω reads "1.000 kΩ".
[[nodiscard]] QString fourFigures(double value, Quantity quantity, const QLocale& locale);

} // namespace pellix
