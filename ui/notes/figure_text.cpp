/*
 * Writes a design's figures as text in the locale given. Frequencies go through the calculation's
 * own formatter with the locale's decimal separator. Levels and deviations go through one rounding
 * helper that never shows a minus sign on a zero. The extremes line is put together from those
 * pieces.
 */
#include "ui/notes/figure_text.h"

#include "calc/units.h"
#include "calc/value_format.h"

#include <cmath>

namespace pellix {
namespace {

constexpr int Decimals = 2;
constexpr double Decade = 10.0;

// A number with this many decimals, and no "-0.00" for one that rounds to zero.
QString fixed(double value, int places, const QLocale& locale) {
    // This is half of the last place shown: with two places it is 0.005, so -0.004 falls below it
    // and prints as "0.00", not "-0.00".
    const double half = 0.5 * std::pow(Decade, -places);
    return locale.toString(std::abs(value) < half ? 0.0 : value, 'f', places);
}

} // namespace

QString frequencyText(double hertz, const QLocale& locale) {
    return QString::fromStdString(
        crossover::frequencyText(hertz, locale.decimalPoint().toStdString()));
}

QString signedDecimals(double value, const QLocale& locale) {
    const QString text = fixed(value, Decimals, locale);
    // The plus sign is added only when the rounded text differs from zero's: 0.004 gives "0.00",
    // 0.1 gives "+0.10".
    return value > 0.0 && text != fixed(0.0, Decimals, locale) ? locale.positiveSign() + text
                                                               : text;
}

QString decimals(double value, const QLocale& locale) {
    return fixed(value, Decimals, locale);
}

QString deviationText(double value, double reference, const QLocale& locale) {
    // The difference is taken relative to the reference: 3030 against 3000 gives "+1.00 %".
    return signedDecimals((value - reference) / reference * crossover::PercentPerUnit, locale) +
           QStringLiteral(" %");
}

QString audibleRangeText(const QLocale& locale) {
    return QStringLiteral("%1 Hz to %2 kHz")
        .arg(locale.toString(crossover::AudibleLowest),
             locale.toString(crossover::AudibleHighest / crossover::units::Kilo));
}

QString choiceWord(crossover::PartsChoice choice) {
    return choice == crossover::PartsChoice::Fine ? QStringLiteral("fine")
                                                  : QStringLiteral("coarse");
}

QString extremesText(const crossover::LevelExtremes& extremes, const QLocale& locale) {
    return QStringLiteral("%1 dB at %2, %3 dB at %4")
        .arg(signedDecimals(extremes.largestDb, locale),
             frequencyText(extremes.largestFrequency, locale),
             signedDecimals(extremes.smallestDb, locale),
             frequencyText(extremes.smallestFrequency, locale));
}

QLocale figuresLocale() {
    QLocale locale;
    // With no grouping, 22507.908 is written as one run of digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace pellix
