#include "calc/response/section_figures.h"

#include "calc/response/line_search.h"
#include "calc/response/network.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace crossover {
namespace {

// The scan for "within": 40 points per decade from a tenth to ten times the typed frequency,
// refined down to a ratio of about 1 + 1e-5.
constexpr double WithinSpan = 10.0;
constexpr double WithinPerDecade = 40.0;
constexpr double WithinBracket = 1e-5;

// The -6.02 dB point: stepping by octaves from the typed frequency until the level crosses
// it (at most this many steps, a ratio of 2^64 either way), then bisecting down to a ratio of
// 1 + 1e-12.
constexpr double BracketStep = 2.0;
constexpr int MostBracketSteps = 64;
constexpr double HalfGainBracket = 1e-12;
constexpr double HalfAmplitude = 0.5;

// A section as built and connected: its two cells in cascade, the first fed through `feed`.
struct BuiltCells {
    std::array<sdomain::Rational, CellsPerSection> cells;

    [[nodiscard]] double levelDb(double frequency) const {
        const sdomain::Powers omega = sdomain::powersAt(frequency);
        const sdomain::Fraction f = fractionAt(cells[0], omega) * fractionAt(cells[1], omega);
        return sdomain::DecibelsPerBel *
               std::log10(std::norm(f.numerator) / std::norm(f.denominator));
    }
};

BuiltCells builtCells(const network::SectionCells& cells) {
    return {{network::cellRational(cells[0]), network::cellRational(cells[1])}};
}

// Where the level crosses `target`, starting from `start`; a high-pass rises through it.
std::optional<double> crossing(const BuiltCells& built, FilterKind kind, double start,
                               double target) {
    // Positive above the crossing's frequency for a high-pass, below it for a low-pass.
    const double sign = kind == FilterKind::HighPass ? 1.0 : -1.0;
    const auto above = [&](double lnF) {
        return sign * (built.levelDb(std::exp(lnF)) - target) > 0.0;
    };
    double low = std::log(start);
    double high = low;
    const double step = std::log(BracketStep);
    if (above(low)) {
        for (int i = 0; above(low); ++i) {
            if (i == MostBracketSteps) {
                return std::nullopt;
            }
            high = low;
            low -= step;
        }
    } else {
        for (int i = 0; !above(high); ++i) {
            if (i == MostBracketSteps) {
                return std::nullopt;
            }
            low = high;
            high += step;
        }
    }
    while (high - low > HalfGainBracket) {
        const double middle = (low + high) / 2.0;
        (above(middle) ? high : low) = middle;
    }
    return std::exp((low + high) / 2.0);
}

double withinDb(const BuiltCells& built, FilterKind kind, double frequency) {
    const CellResponse ideal{frequency, 1.0 / std::numbers::sqrt2};
    const auto deviation = [&](double lnF) {
        const double f = std::exp(lnF);
        return std::abs(built.levelDb(f) - sectionGainDb(kind, ideal, f));
    };
    const double span = std::log(WithinSpan);
    const double center = std::log(frequency);
    return search::scanMaximum(deviation, center - span, center + span, WithinPerDecade,
                               WithinBracket)
        .value;
}

// A number as a box would hold it: the shortest text that reads back as the same double.
std::string boxText(double value) {
    constexpr std::size_t Longest = 32;
    std::array<char, Longest> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

constexpr double DecadeFactor = 10.0;

} // namespace

std::optional<SectionFigures> sectionFigures(const SectionParts& parts, const BufferParts& buffer) {
    const network::SectionCells cells = network::sectionCells(parts, buffer);
    const BuiltCells built = builtCells(cells);
    const FilterKind kind = filterKind(parts.id);
    const auto half = crossing(built, kind, parts.frequency,
                               sdomain::DecibelsPerBel * std::log10(HalfAmplitude * HalfAmplitude));
    if (!half) {
        return std::nullopt;
    }
    std::array<CellResponse, CellsPerSection> responses{};
    for (std::size_t c = 0; c < CellsPerSection; ++c) {
        responses[c] = kind == FilterKind::HighPass
                           ? highPassCell(cells[c].first, cells[c].atOutput, cells[c].toGround)
                           : lowPassCell(cells[c].first, cells[c].atOutput, cells[c].toGround);
    }
    return SectionFigures{*half, responses, withinDb(built, kind, parts.frequency)};
}

std::optional<BestComponent> bestComponent(SectionId section, double frequency, PartsChoice choice,
                                           const BufferParts& buffer) {
    const std::string frequencyText = boxText(frequency);
    const FilterKind kind = filterKind(section);
    std::optional<BestComponent> best;
    for (const double decade : {1.0, DecadeFactor}) {
        for (const double mantissa : seriesValues(seriesFor(section, /*component=*/true, choice))) {
            const double value = mantissa * decade;
            if (value < AdvisedLowest || value > AdvisedHighest) {
                continue;
            }
            const auto design = designSection(section, boxText(value), frequencyText);
            if (!design) {
                continue;
            }
            const auto parts = sectionParts(section, *design, setOf(choice));
            if (!parts) {
                continue;
            }
            const double within =
                withinDb(builtCells(network::sectionCells(*parts, buffer)), kind, parts->frequency);
            if (!best || within < best->withinDb) {
                best = BestComponent{value, within};
            }
        }
    }
    return best;
}

} // namespace crossover
