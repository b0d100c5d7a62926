#include "calc/response/tolerance_band.h"

#include "calc/response/curves.h"
#include "calc/response/extremes.h"
#include "calc/response/network.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <span>

namespace crossover {
namespace {

using sdomain::DenominatorTerms;
using sdomain::Fraction;
using sdomain::NumeratorTerms;
using sdomain::Powers;
using sdomain::Rational;
using sdomain::valueAt;

// u uniform in [-1, 1) from the generator's 64 bits: the top 53 bits as a fraction of 2^53.
// Written out rather than taken from a distribution, whose output each library defines its own.
constexpr int DoubleMantissaBits = 53;
constexpr int GeneratorBits = 64;
double symmetricUniform(std::mt19937_64& generator) {
    const std::uint64_t bits = generator() >> (GeneratorBits - DoubleMantissaBits);
    return 2.0 * std::ldexp(static_cast<double>(bits), -DoubleMantissaBits) - 1.0;
}

constexpr double PercentPerUnit = 100.0;

// The relative tolerance of the two series a section's parts are bought from with a choice:
// the typed component's (both series parts of every cell) and the computed parts'.
struct SectionTolerance {
    double component;
    double computed;
};

SectionTolerance toleranceOf(SectionId id, PartsChoice choice) {
    return {tolerancePercent(seriesFor(id, /*component=*/true, choice)) / PercentPerUnit,
            tolerancePercent(seriesFor(id, /*component=*/false, choice)) / PercentPerUnit};
}

// The band's builds, every cell's rational function, held coefficient by coefficient: one
// coefficient of one cell for all the builds side by side, so that a point's loop over the builds
// reads consecutive numbers and the compiler can work on several builds at once.
class BuildTable {
  public:
    static constexpr std::size_t CellCount = SectionCount * CellsPerSection;

    explicit BuildTable(std::size_t builds)
        : builds_(builds), coefficients_(CellCount * RationalTerms * builds) {}

    [[nodiscard]] std::size_t builds() const { return builds_; }

    void set(std::size_t build, SectionId section, std::size_t cell, const Rational& r) {
        double* first = coefficients_.data() + offset(build, section, cell);
        for (std::size_t i = 0; i < NumeratorTerms; ++i) {
            first[i * builds_] = r.numerator[i];
        }
        first += NumeratorTerms * builds_;
        for (std::size_t i = 0; i < DenominatorTerms; ++i) {
            first[i * builds_] = r.denominator[i];
        }
    }

    // A section's two cells in cascade in one build.
    [[nodiscard]] Fraction section(std::size_t build, SectionId id, const Powers& omega) const {
        return cell(build, id, 0, omega) * cell(build, id, 1, omega);
    }

  private:
    static constexpr std::size_t RationalTerms = NumeratorTerms + DenominatorTerms;

    [[nodiscard]] std::size_t offset(std::size_t build, SectionId section, std::size_t cell) const {
        return ((indexOf(section) * CellsPerSection + cell) * RationalTerms) * builds_ + build;
    }

    [[nodiscard]] Fraction cell(std::size_t build, SectionId section, std::size_t cell,
                                const Powers& omega) const {
        const double* first = coefficients_.data() + offset(build, section, cell);
        return {valueAt<NumeratorTerms>(first, builds_, omega),
                valueAt<DenominatorTerms>(first + NumeratorTerms * builds_, builds_, omega)};
    }

    std::size_t builds_;
    std::vector<double> coefficients_;
};

// Each way's level and delay stages in one build; none while the design has no stages.
using BuiltStages = std::vector<PerOutputWay<network::StageCircuit>>;

// The stages' value at a point: the level stage's gain times each all-pass stage.
std::complex<double> stageValue(const network::StageCircuit& stages, const Powers& omega) {
    Fraction value{stages.gain, 1.0};
    for (std::size_t k = 0; k < stages.allPassCount; ++k) {
        value = value * fractionAt(stages.allPass[k], omega);
    }
    return quotient(value);
}

// |High + Mid + Low|^2 at one point for every build, without the buffer; NaN where a way's
// output stage is absent.
void sumPowers(const BuildTable& table, const Powers& omega,
               const PerOutputWay<network::OutputStage<Fraction>>& stages, const BuiltStages& built,
               std::span<double> powers) {
    constexpr Fraction Unity{1.0, 1.0};
    if (!std::all_of(stages.begin(), stages.end(), [](const auto& s) { return s.present; })) {
        std::fill(powers.begin(), powers.end(), std::numeric_limits<double>::quiet_NaN());
        return;
    }
    for (std::size_t b = 0; b < table.builds(); ++b) {
        PerOutputWay<std::complex<double>> ways{};
        for (const WayRow& row : WayTable) {
            ways[indexOf(row.way)] = quotient(*network::throughWay(
                row, Unity, [&](SectionId id) { return table.section(b, id, omega); },
                stages[indexOf(row.way)]));
            if (!built.empty()) {
                ways[indexOf(row.way)] *= stageValue(built[b][indexOf(row.way)], omega);
            }
        }
        powers[b] = std::norm(network::sumOfWays(ways));
    }
}

// The level at a percentile of a set of powers, between the two nearest ranks. Only the ranks
// below the percentile (or above it, whichever are fewer) are sorted, into `sorted`.
double percentileDb(std::span<const double> powers, double percentile,
                    std::vector<double>& sorted) {
    const std::size_t count = powers.size();
    const double rank = percentile / PercentPerUnit * static_cast<double>(count - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(below + 1, count - 1);
    double lower = 0.0;
    double upper = 0.0;
    if (below < count / 2) {
        sorted.resize(above + 1);
        std::partial_sort_copy(powers.begin(), powers.end(), sorted.begin(), sorted.end());
        lower = sorted[below];
        upper = sorted[above];
    } else {
        sorted.resize(count - below);
        std::partial_sort_copy(powers.begin(), powers.end(), sorted.begin(), sorted.end(),
                               std::greater<>());
        lower = sorted[count - 1 - below];
        upper = sorted[count - 1 - above];
    }
    return sdomain::powerDb(lower) + (rank - static_cast<double>(below)) *
                                         (sdomain::powerDb(upper) - sdomain::powerDb(lower));
}

// Every way's stages with each part drawn within its series' tolerance: Rg and Rf, and for each
// all-pass stage its R, C and equal pair.
template <class Draw>
PerOutputWay<network::StageCircuit> drawnStages(const PerOutputWay<WayStages>& nominal,
                                                PartsChoice choice, Draw& drawn) {
    const double resistor = tolerancePercent(seriesFor(Passive::Resistor, choice)) / PercentPerUnit;
    const double capacitor =
        tolerancePercent(seriesFor(Passive::Capacitor, choice)) / PercentPerUnit;
    PerOutputWay<network::StageCircuit> circuits{};
    for (std::size_t w = 0; w < OutputWayCount; ++w) {
        network::StageCircuit& circuit = circuits[w];
        if (const auto& level = nominal[w].level) {
            const double rg = drawn(level->rg, resistor);
            const double rf = drawn(level->rf, resistor);
            circuit.gain = -rf / rg;
        }
        if (const auto& delay = nominal[w].delay) {
            circuit.allPassCount = delay->count;
            for (std::size_t k = 0; k < delay->count; ++k) {
                const double r = drawn(delay->r, resistor);
                const double c = drawn(delay->c, capacitor);
                const double rp = drawn(delay->pair, resistor);
                const double rq = drawn(delay->pair, resistor);
                circuit.allPass[k] = network::allPassRational(r * c, rq / rp);
            }
        }
    }
    return circuits;
}

} // namespace

std::optional<ToleranceBand> toleranceBand(const FilterParts& parts, PartsChoice choice,
                                           FrequencyRange range) {
    const network::FilterCells nominal = network::filterCells(parts);
    if (!std::all_of(nominal.begin(), nominal.end(), [](const auto& s) { return s.has_value(); }) ||
        !parts.outputs.summable()) {
        return std::nullopt;
    }

    std::array<SectionTolerance, SectionCount> tolerances{};
    for (std::size_t i = 0; i < SectionCount; ++i) {
        tolerances[i] = toleranceOf(SectionTable[i].id, choice);
    }
    std::mt19937_64 generator(ToleranceSeed);
    const auto drawn = [&](double value, double tolerance) {
        return value * (1.0 + tolerance * symmetricUniform(generator));
    };
    const PerOutputWay<WayStages> nominalStages = outputStages(parts, choice);
    const bool anyStages = std::any_of(nominalStages.begin(), nominalStages.end(),
                                       [](const WayStages& s) { return s.any(); });
    BuiltStages built(anyStages ? ToleranceBuilds : 0);
    BuildTable table(ToleranceBuilds);
    for (std::size_t b = 0; b < ToleranceBuilds; ++b) {
        for (std::size_t i = 0; i < SectionCount; ++i) {
            for (std::size_t c = 0; c < CellsPerSection; ++c) {
                CellParts cell = (*nominal[i])[c];
                cell.first = drawn(cell.first, tolerances[i].component);
                cell.second = drawn(cell.second, tolerances[i].component);
                cell.atOutput = drawn(cell.atOutput, tolerances[i].computed);
                cell.toGround = drawn(cell.toGround, tolerances[i].computed);
                table.set(b, SectionTable[i].id, c, network::cellRational(cell));
            }
        }
        if (anyStages) {
            built[b] = drawnStages(nominalStages, choice, drawn);
        }
    }

    // Point by point, all the builds at once, at every BandStride-th point of the grid and its
    // last: the percentiles change slowly along the grid, and the points between take them by
    // straight lines in ln f, on which the grid is evenly spaced.
    const auto grid = responseGrid();
    std::vector<std::size_t> computed;
    for (std::size_t p = 0; p < grid.size(); p += BandStride) {
        computed.push_back(p);
    }
    if (const std::size_t last = grid.size() - 1; computed.empty() || computed.back() != last) {
        computed.push_back(last);
    }
    std::vector<Powers> omegas(computed.size());
    std::transform(computed.begin(), computed.end(), omegas.begin(),
                   [&grid](std::size_t p) { return sdomain::powersAt(grid[p]); });
    std::vector<double> powers(computed.size() * ToleranceBuilds);
    for (std::size_t k = 0; k < computed.size(); ++k) {
        PerOutputWay<network::OutputStage<Fraction>> stages;
        for (const WayRow& row : WayTable) {
            stages[indexOf(row.way)] =
                network::outputStage(parts.outputs, {}, row.way, grid[computed[k]])
                    .as<Fraction>([](const sdomain::Point& p) {
                        return Fraction{p.value, 1.0};
                    });
        }
        sumPowers(table, omegas[k], stages, built,
                  std::span(powers).subspan(k * ToleranceBuilds, ToleranceBuilds));
    }

    // The buffer's gain is the same in every build: it shifts the percentiles' levels.
    const Rational buffer = network::bufferRational(parts.buffer);
    ToleranceBand band{
        std::vector<double>(grid.size()), std::vector<double>(grid.size()),
        std::vector<double>(ToleranceBuilds, std::numeric_limits<double>::infinity()),
        std::vector<double>(ToleranceBuilds, -std::numeric_limits<double>::infinity())};
    std::vector<double> sorted;
    for (std::size_t k = 0; k < computed.size(); ++k) {
        const std::size_t p = computed[k];
        const double bufferDb = sdomain::levelDb(quotient(fractionAt(buffer, omegas[k])));
        const auto atPoint = std::span(powers).subspan(k * ToleranceBuilds, ToleranceBuilds);
        if (std::isnan(atPoint.front())) {
            band.lowDb[p] = band.highDb[p] = atPoint.front();
            continue;
        }
        band.lowDb[p] = bufferDb + percentileDb(atPoint, BandLowPercentile, sorted);
        band.highDb[p] = bufferDb + percentileDb(atPoint, BandHighPercentile, sorted);
        if (grid[p] >= range.lowest && grid[p] <= range.highest) {
            for (std::size_t b = 0; b < ToleranceBuilds; ++b) {
                const double level = bufferDb + sdomain::powerDb(atPoint[b]);
                band.buildLowestDb[b] = std::min(band.buildLowestDb[b], level);
                band.buildHighestDb[b] = std::max(band.buildHighestDb[b], level);
            }
        }
    }
    for (std::size_t k = 0; k + 1 < computed.size(); ++k) {
        const std::size_t from = computed[k];
        const std::size_t to = computed[k + 1];
        for (std::size_t p = from + 1; p < to; ++p) {
            const double share = static_cast<double>(p - from) / static_cast<double>(to - from);
            for (auto* level : {&band.lowDb, &band.highDb}) {
                (*level)[p] = (*level)[from] + share * ((*level)[to] - (*level)[from]);
            }
        }
    }
    return band;
}

} // namespace crossover
