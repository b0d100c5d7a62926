#include "ui/notes/figure_text.h"

#include <cmath>

namespace pellix {
namespace {

constexpr int SignificantDigits = 3;
constexpr int Decimals = 2;
constexpr double Kilo = 1000.0;
constexpr double Decade = 10.0;
constexpr double PerCent = 100.0;

// A number with this many decimals, and no "-0.00" for one that rounds to zero.
QString fixed(double value, int places, const QLocale& locale) {
    const double half = 0.5 * std::pow(Decade, -places);
    return locale.toString(std::abs(value) < half ? 0.0 : value, 'f', places);
}

// Three significant figures of a number from 1 to below 1000: 3.00, 20.0, 134.
QString significant(double value, const QLocale& locale) {
    const int magnitude = static_cast<int>(std::floor(std::log10(value)));
    return locale.toString(value, 'f', std::max(0, SignificantDigits - 1 - magnitude));
}

} // namespace

QString frequencyText(double hertz, const QLocale& locale) {
    if (!std::isfinite(hertz) || hertz <= 0.0) {
        return locale.toString(hertz) + QStringLiteral(" Hz");
    }
    const double exponent = std::floor(std::log10(hertz));
    const double unit = std::pow(Decade, exponent - (SignificantDigits - 1));
    const double rounded = std::round(hertz / unit) * unit;
    return rounded >= Kilo ? significant(rounded / Kilo, locale) + QStringLiteral(" kHz")
                           : significant(rounded, locale) + QStringLiteral(" Hz");
}

QString signedDecimals(double value, const QLocale& locale) {
    const QString text = fixed(value, Decimals, locale);
    return value > 0.0 && text != fixed(0.0, Decimals, locale) ? locale.positiveSign() + text
                                                               : text;
}

QString decimals(double value, const QLocale& locale) {
    return fixed(value, Decimals, locale);
}

QString deviationText(double value, double reference, const QLocale& locale) {
    return signedDecimals((value - reference) / reference * PerCent, locale) + QStringLiteral(" %");
}

QString audibleRangeText(const QLocale& locale) {
    return QStringLiteral("%1 Hz to %2 kHz")
        .arg(locale.toString(crossover::AudibleLowest),
             locale.toString(crossover::AudibleHighest / Kilo));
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
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace pellix
