#include "ui/notes/value_text.h"

#include "calc/section_table.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>

namespace pellix {
namespace {

struct Prefix {
    int exponent;
    const char* symbol;
};

// Engineering prefixes from pico to giga; a standard value falls in one of their ranges.
constexpr auto Prefixes = std::to_array<Prefix>(
    {{-12, "p"}, {-9, "n"}, {-6, "\u00b5"}, {-3, "m"}, {0, ""}, {3, "k"}, {6, "M"}, {9, "G"}});

constexpr int ValueDigits = 3; // a standard value has at most three significant digits
constexpr int TotalDigits = 4; // the total of an E24 pair: "3.750 kΩ"
constexpr double Decade = 10.0;

// Where the label shows nanofarads, the notes work in farads.
double inBaseUnit(double value, Quantity quantity) {
    return quantity == Quantity::Capacitance ? value * crossover::FaradsPerNanofarad : value;
}

QString unitSymbol(Quantity quantity) {
    return quantity == Quantity::Resistance ? QStringLiteral("\u03a9") : QStringLiteral("F");
}

// The largest prefix that leaves at least one whole digit of a value in ohms or farads.
const Prefix& prefixOf(double base) {
    const int decade = base == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(base))));
    const Prefix* chosen = &Prefixes.front();
    for (const auto& prefix : Prefixes) {
        if (prefix.exponent <= decade) {
            chosen = &prefix;
        }
    }
    return *chosen;
}

QString prefixed(const QString& number, const Prefix& prefix, Quantity quantity) {
    return number + QLatin1Char(' ') + QString::fromUtf8(prefix.symbol) + unitSymbol(quantity);
}

} // namespace

QString withPrefix(double value, Quantity quantity, const QLocale& locale) {
    const double base = inBaseUnit(value, quantity);
    const Prefix& prefix = prefixOf(base);
    return prefixed(locale.toString(base / std::pow(Decade, prefix.exponent), 'g', ValueDigits),
                    prefix, quantity);
}

QString fourFigures(double value, Quantity quantity, const QLocale& locale) {
    const double base = inBaseUnit(value, quantity);
    if (base <= 0.0 || !std::isfinite(base)) {
        return withPrefix(value, quantity, locale);
    }
    const double unit = std::pow(Decade, std::floor(std::log10(base)) - (TotalDigits - 1));
    const double rounded = std::round(base / unit) * unit;
    const Prefix& prefix = prefixOf(rounded);
    const double scaled = rounded / std::pow(Decade, prefix.exponent);
    const int wholeDigits = static_cast<int>(std::floor(std::log10(scaled))) + 1;
    return prefixed(locale.toString(scaled, 'f', std::max(0, TotalDigits - wholeDigits)), prefix,
                    quantity);
}

} // namespace pellix
