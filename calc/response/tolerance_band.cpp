#include "calc/response/tolerance_band.h"

#include "calc/response/curves.h"
#include "calc/response/network.h"
#include "calc/response/percentiles.h"
#include "calc/value_format.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <span>
#include <stdexcept>

namespace crossover {
namespace {

using sdomain::Rational;

// Each part's draw, u uniform in [-1, 1), is the output of SplitMix64 from ToleranceSeed at the
// position slot * 2^32 + build: it depends on nothing but the part's place in the filter and the
// build, so a way can be drawn again alone and the others' builds stay as they were. The top 53
// bits make the fraction, written out rather than taken from a distribution, whose output each
// library defines its own.
constexpr unsigned SlotShift = 32;
constexpr std::uint64_t SplitMixGamma = 0x9e37'79b9'7f4a'7c15ULL;
constexpr std::uint64_t SplitMixFirst = 0xbf58'476d'1ce4'e5b9ULL;
constexpr std::uint64_t SplitMixSecond = 0x94d0'49bb'1331'11ebULL;
constexpr unsigned SplitMixShifts[] = {30, 27, 31};
constexpr int DoubleMantissaBits = 53;
constexpr int GeneratorBits = 64;

double symmetricUniform(std::uint64_t slot, std::size_t build) {
    std::uint64_t z = ToleranceSeed + ((slot << SlotShift) + build + 1) * SplitMixGamma;
    z = (z ^ (z >> SplitMixShifts[0])) * SplitMixFirst;
    z = (z ^ (z >> SplitMixShifts[1])) * SplitMixSecond;
    z ^= z >> SplitMixShifts[2];
    const std::uint64_t bits = z >> (GeneratorBits - DoubleMantissaBits);
    constexpr double Unit = 1.0 / static_cast<double>(std::uint64_t{1} << DoubleMantissaBits);
    return 2.0 * (static_cast<double>(bits) * Unit) - 1.0;
}

// The places: every cell's four parts, then every way's stage parts, each kind of stage keeping
// room for its most parts (way_stages.h).
constexpr std::size_t PartsPerCell = 4;
constexpr std::size_t StageSlotsPerWay = StageDrawsPerWay;

constexpr std::uint64_t cellSlot(std::size_t section, std::size_t cell, std::size_t part) {
    return (section * CellsPerSection + cell) * PartsPerCell + part;
}

constexpr std::uint64_t stageSlot(std::size_t way, std::size_t part) {
    return cellSlot(SectionCount, 0, 0) + way * StageSlotsPerWay + part;
}

// The relative tolerance of the two series a section's parts are bought from with a choice:
// the typed component's (both series parts of every cell) and the computed parts'.
struct SectionTolerance {
    double component;
    double computed;

    friend bool operator==(const SectionTolerance&, const SectionTolerance&) = default;
};

SectionTolerance toleranceOf(SectionId id, PartsChoice choice) {
    return {tolerancePercent(seriesFor(id, /*component=*/true, choice)) / PercentPerUnit,
            tolerancePercent(seriesFor(id, /*component=*/false, choice)) / PercentPerUnit};
}

// Everything a way's builds follow from: its sections' cells and tolerances, its stages' circuits
// and their tolerances, and how many builds.
struct WayKey {
    std::array<network::SectionCells, MostSectionsInAWay> cells{};
    std::array<SectionTolerance, MostSectionsInAWay> tolerances{};
    std::vector<OpAmpCircuit> stages;
    double resistorTolerance = 0.0;
    double capacitorTolerance = 0.0;
    std::size_t builds = 0;

    friend bool operator==(const WayKey&, const WayKey&) = default;
};

// The power of s a cell's numerator is a monomial of, over a denominator of second order: what
// both kinds of cell are, fed through Rs or not, and what every build of the cell shares. Anything
// else is a fault of the cell's solution.
std::size_t numeratorPower(const Rational& cell) {
    const auto& n = cell.numerator;
    const auto& d = cell.denominator;
    const auto nonZero = [](double c) { return c != 0.0; };
    const auto power =
        static_cast<std::size_t>(std::find_if(n.begin(), n.end(), nonZero) - n.begin());
    if (power == n.size() ||
        std::any_of(n.begin() + static_cast<std::ptrdiff_t>(power) + 1, n.end(), nonZero) ||
        d[0] == 0.0 || std::any_of(d.begin() + band::CellOrder + 1, d.end(), nonZero)) {
        throw std::logic_error("a cell is not a monomial over a second-order denominator");
    }
    return power;
}

// Every build's polynomial in s with a constant term of one, coefficient k of build b at
// terms[k][b] for k from 1 to count - 1, multiplied in place by each build's (1 + a s) or
// (1 + a s + q s^2): highest term first, so that each reads the terms below it as they were.
template <std::size_t N>
void multiplyIn(std::array<std::vector<double>, N>& terms, std::size_t& count,
                std::span<const double> a, std::span<const double> q = {}) {
    const std::size_t order = q.empty() ? 1 : 2;
    const std::size_t builds = a.size();
    for (std::size_t k = count; k < count + order; ++k) {
        terms[k].assign(builds, 0.0);
    }
    for (std::size_t k = count + order - 1; k >= 1; --k) {
        double* term = terms[k].data();
        const double* below = k >= 2 ? terms[k - 1].data() : nullptr;
        const double* twoBelow = k >= 3 ? terms[k - 2].data() : nullptr;
        for (std::size_t b = 0; b < builds; ++b) {
            // The terms below the constant one are zero.
            const double first = below != nullptr ? a[b] * below[b] : a[b];
            const double second =
                order == 1 ? 0.0
                           : (twoBelow != nullptr ? q[b] * twoBelow[b] : (k == 2 ? q[b] : 0.0));
            term[b] += first + second;
        }
    }
    count += order;
}

// One way in every build, coefficient by coefficient: its denominator with a constant term of
// one, its numerator from its gain up, and the power of s its cells' numerators leave out (the
// band multiplies (j omega)^power in at each point).
struct WayStore {
    std::optional<WayKey> key;
    std::array<std::vector<double>, band::MostWayTerms> denominator;
    std::array<std::vector<double>, band::MostNumeratorTerms> numerator;
    std::size_t denominatorTerms = 1;
    std::size_t numeratorTerms = 1;
    std::size_t numeratorPower = 0;

    [[nodiscard]] band::WayBuilds view() const {
        band::WayBuilds way{denominatorTerms, {}, numeratorTerms, {}};
        for (std::size_t k = 1; k < denominatorTerms; ++k) {
            way.denominator[k] = denominator[k].data();
        }
        for (std::size_t k = 0; k < numeratorTerms; ++k) {
            way.numerator[k] = numerator[k].data();
        }
        return way;
    }

    [[nodiscard]] std::size_t bytes() const {
        std::size_t total = 0;
        for (const auto& terms : denominator) {
            total += terms.capacity() * sizeof(double);
        }
        for (const auto& terms : numerator) {
            total += terms.capacity() * sizeof(double);
        }
        return total;
    }
};

// The draws of every cell's parts are the same whatever the design: kept for the number of
// builds asked for last, as floats (a part within its tolerance to a few parts in 10^9). The
// stages' draws are made when their way is drawn again, which only a trim changes.
constexpr std::size_t CellSlots = cellSlot(SectionCount, 0, 0);

struct Draws {
    std::size_t builds = 0;
    std::array<std::vector<float>, CellSlots> cells;
    std::vector<double> stage;

    const std::vector<float>& cell(std::uint64_t slot, std::size_t count) {
        if (builds != count) {
            for (auto& part : cells) {
                part.clear();
            }
            builds = count;
        }
        std::vector<float>& part = cells[slot];
        if (part.empty()) {
            part.resize(count);
            for (std::size_t b = 0; b < count; ++b) {
                part[b] = static_cast<float>(symmetricUniform(slot, b));
            }
        }
        return part;
    }

    const std::vector<double>& stageDraws(std::uint64_t slot, std::size_t count) {
        stage.resize(count);
        for (std::size_t b = 0; b < count; ++b) {
            stage[b] = symmetricUniform(slot, b);
        }
        return stage;
    }

    [[nodiscard]] std::size_t bytes() const {
        std::size_t total = stage.capacity() * sizeof(double);
        for (const auto& part : cells) {
            total += part.capacity() * sizeof(float);
        }
        return total;
    }
};

// Scratch for drawing a way: each build's part values and its factors' coefficients.
struct DrawScratch {
    std::array<std::vector<double>, PartsPerCell> parts;
    std::vector<std::vector<double>> stageParts;
    std::vector<double> first;
    std::vector<double> second;
    std::vector<double> third;
    std::vector<double> fourth;

    [[nodiscard]] std::size_t bytes() const {
        std::size_t total =
            (first.capacity() + second.capacity() + third.capacity() + fourth.capacity()) *
            sizeof(double);
        for (const auto& part : parts) {
            total += part.capacity() * sizeof(double);
        }
        for (const auto& part : stageParts) {
            total += part.capacity() * sizeof(double);
        }
        return total;
    }
};

// Draws one way's builds: every part of its cells and stages within its tolerance, each build
// multiplied out into one numerator and one denominator, a step at a time over all the builds.
void drawWay(const WayRow& row, const WayKey& key, Draws& draws, DrawScratch& scratch,
             WayStore& store) {
    const std::size_t w = indexOf(row.way);
    const std::size_t builds = key.builds;
    for (auto* values : {&scratch.first, &scratch.second}) {
        values->resize(builds);
    }
    for (auto& part : scratch.parts) {
        part.resize(builds);
    }
    std::vector<double>& gain = store.numerator[0];
    gain.assign(builds, 1.0);
    store.denominatorTerms = 1;
    store.numeratorPower = 0;

    for (std::size_t s = 0; s < row.sections().size(); ++s) {
        const std::size_t section = indexOf(row.sections()[s]);
        const SectionTolerance& tolerance = key.tolerances[s];
        for (std::size_t c = 0; c < CellsPerSection; ++c) {
            const CellParts& nominal = key.cells[s][c];
            const std::size_t power = numeratorPower(network::cellRational(nominal));
            const std::array<double, PartsPerCell> values{nominal.first, nominal.second,
                                                          nominal.atOutput, nominal.toGround};
            const std::array<double, PartsPerCell> tolerances{
                tolerance.component, tolerance.component, tolerance.computed, tolerance.computed};
            for (std::size_t part = 0; part < PartsPerCell; ++part) {
                const std::vector<float>& u = draws.cell(cellSlot(section, c, part), builds);
                double* drawn = scratch.parts[part].data();
                for (std::size_t b = 0; b < builds; ++b) {
                    drawn[b] = values[part] * (1.0 + tolerances[part] * static_cast<double>(u[b]));
                }
            }
            for (std::size_t b = 0; b < builds; ++b) {
                CellParts cell = nominal;
                cell.first = scratch.parts[0][b];
                cell.second = scratch.parts[1][b];
                cell.atOutput = scratch.parts[2][b];
                cell.toGround = scratch.parts[3][b];
                const Rational r = network::cellRational(cell);
                const double unit = 1.0 / r.denominator[0];
                scratch.first[b] = r.denominator[1] * unit;
                scratch.second[b] = r.denominator[2] * unit;
                gain[b] *= r.numerator[power] * unit;
            }
            store.numeratorPower += power;
            multiplyIn(store.denominator, store.denominatorTerms, scratch.first, scratch.second);
        }
    }

    const auto stageDraws = [&](const StagePart& part, std::size_t slot,
                                std::vector<double>& drawn) {
        const double tolerance =
            part.kind == Passive::Resistor ? key.resistorTolerance : key.capacitorTolerance;
        const std::vector<double>& u = draws.stageDraws(stageSlot(w, slot), builds);
        drawn.resize(builds);
        for (std::size_t b = 0; b < builds; ++b) {
            drawn[b] = part.value * (1.0 + tolerance * u[b]);
        }
    };
    store.numeratorTerms = 1;
    std::vector<double> values;
    for (const OpAmpCircuit& stage : key.stages) {
        const std::size_t parts = stage.parts.size();
        if (scratch.stageParts.size() < parts) {
            scratch.stageParts.resize(parts);
        }
        for (std::size_t p = 0; p < parts; ++p) {
            stageDraws(stage.parts[p], stage.firstDraw + p, scratch.stageParts[p]);
        }
        values.resize(parts);
        scratch.third.resize(builds);
        scratch.fourth.resize(builds);
        for (std::size_t b = 0; b < builds; ++b) {
            for (std::size_t p = 0; p < parts; ++p) {
                values[p] = scratch.stageParts[p][b];
            }
            // The stage's own rational function, its denominator's and numerator's constant
            // terms taken out into the gain.
            const Rational r = stage.transfer(values);
            const double unit = 1.0 / r.denominator[0];
            const double numeratorUnit = 1.0 / r.numerator[0];
            gain[b] *= r.numerator[0] * unit;
            scratch.first[b] = r.denominator[1] * unit;
            scratch.second[b] = r.denominator[2] * unit;
            scratch.third[b] = r.numerator[1] * numeratorUnit;
            scratch.fourth[b] = r.numerator[2] * numeratorUnit;
        }
        if (stage.order == 1) {
            multiplyIn(store.denominator, store.denominatorTerms, scratch.first);
            multiplyIn(store.numerator, store.numeratorTerms, scratch.third);
        } else if (stage.order == 2) {
            multiplyIn(store.denominator, store.denominatorTerms, scratch.first, scratch.second);
            multiplyIn(store.numerator, store.numeratorTerms, scratch.third, scratch.fourth);
        }
    }
    // The numerator's terms so far have a constant term of one: the gain multiplies them all.
    for (std::size_t k = 1; k < store.numeratorTerms; ++k) {
        for (std::size_t b = 0; b < builds; ++b) {
            store.numerator[k][b] *= gain[b];
        }
    }
    store.key = key;
}

// What a thread keeps between bands: each way's builds, the draws, the powers and the
// percentiles' scratch.
struct Workspace {
    PerOutputWay<WayStore> ways;
    std::vector<float> powers;
    std::vector<double> lowest;
    std::vector<double> highest;
    std::vector<band::PointFactors> points;
    PercentileLevels percentiles;
    Draws draws;
    DrawScratch scratch;

    [[nodiscard]] std::size_t bytes() const {
        std::size_t total = powers.capacity() * sizeof(float) +
                            (lowest.capacity() + highest.capacity()) * sizeof(double) +
                            points.capacity() * sizeof(band::PointFactors) + percentiles.bytes() +
                            draws.bytes() + scratch.bytes();
        for (const WayStore& way : ways) {
            total += way.bytes();
        }
        return total;
    }
};

Workspace& workspace() {
    thread_local Workspace kept;
    return kept;
}

} // namespace

std::size_t bandWorkspaceBytes() {
    return workspace().bytes();
}

std::optional<ToleranceBand> toleranceBand(const FilterParts& parts, FrequencyRange range,
                                           const BandOptions& options) {
    const network::FilterCells nominal = network::filterCells(parts);
    const std::optional<PartsChoice> bought = choiceOf(parts.set());
    if (!bought ||
        !std::all_of(nominal.begin(), nominal.end(), [](const auto& s) { return s.has_value(); }) ||
        !parts.outputs().summable() || options.builds == 0) {
        return std::nullopt;
    }
    const PartsChoice choice = *bought;
    const std::size_t builds = options.builds;
    Workspace& kept = workspace();

    // Each way's builds, drawn again only where what they follow from changed.
    const double resistor = tolerancePercent(seriesFor(Passive::Resistor, choice)) / PercentPerUnit;
    const double capacitor =
        tolerancePercent(seriesFor(Passive::Capacitor, choice)) / PercentPerUnit;
    band::BandInput input;
    input.builds = builds;
    for (const WayRow& row : WayTable) {
        const std::size_t w = indexOf(row.way);
        WayKey key{{}, {}, parts.stagesOf(row.way).circuits(), resistor, capacitor, builds};
        for (std::size_t s = 0; s < row.sections().size(); ++s) {
            key.cells[s] = *nominal[indexOf(row.sections()[s])];
            key.tolerances[s] = toleranceOf(row.sections()[s], choice);
        }
        if (kept.ways[w].key != key) {
            drawWay(row, key, kept.draws, kept.scratch, kept.ways[w]);
        }
        input.ways[w] = kept.ways[w].view();
    }

    // The points the band is computed at: every BandStride-th point of the grid and its last.
    // The percentiles change slowly along the grid, and the points between take them by straight
    // lines in ln f, on which the grid is evenly spaced.
    const auto grid = responseGrid();
    std::vector<std::size_t> computed;
    for (std::size_t p = 0; p < grid.size(); p += BandStride) {
        computed.push_back(p);
    }
    if (const std::size_t last = grid.size() - 1; computed.empty() || computed.back() != last) {
        computed.push_back(last);
    }

    // What multiplies each way at each point, and the buffer, whose gain is the same in every
    // build; a point where a way's driver was not measured has no band.
    const Rational buffer = network::bufferRational(parts.buffer);
    std::vector<double> bufferDb(computed.size());
    std::vector<bool> measured(computed.size(), true);
    kept.points.clear();
    for (std::size_t k = 0; k < computed.size(); ++k) {
        const double frequency = grid[computed[k]];
        const auto omega = sdomain::powersAt(frequency);
        band::PointFactors point{omega[1], {}, 1.0, false, k};
        for (const WayRow& row : WayTable) {
            const std::size_t w = indexOf(row.way);
            const auto stage = network::outputStage(parts.outputs(), {}, row.way, frequency);
            if (!stage.present) {
                measured[k] = false;
                break;
            }
            // The numerator's power of s, which the way's builds leave out, at j omega.
            std::complex<double> factor = std::pow(std::complex<double>(0.0, omega[1]),
                                                   static_cast<int>(kept.ways[w].numeratorPower));
            if (stage.factor) {
                factor *= stage.factor->value;
            }
            point.factor[w] = factor;
        }
        const std::complex<double> bufferValue =
            sdomain::quotient(sdomain::fractionAt(buffer, omega));
        bufferDb[k] = sdomain::levelDb(bufferValue);
        point.bufferPower = std::norm(bufferValue);
        point.extremes = frequency >= range.lowest && frequency <= range.highest;
        if (measured[k]) {
            kept.points.push_back(point);
        }
    }

    kept.powers.resize(computed.size() * builds);
    kept.lowest.assign(builds, std::numeric_limits<double>::infinity());
    kept.highest.assign(builds, -std::numeric_limits<double>::infinity());
    input.points = kept.points;
    input.powers = kept.powers.data();
    input.lowest = kept.lowest.data();
    input.highest = kept.highest.data();
    const band::Arithmetic arithmetic = options.arithmetic.value_or(band::widestArithmetic());
    band::sumPowers(input, arithmetic);

    ToleranceBand band{std::vector<double>(grid.size()), std::vector<double>(grid.size()),
                       std::vector<double>(builds), std::vector<double>(builds)};
    for (std::size_t k = 0; k < computed.size(); ++k) {
        const std::size_t p = computed[k];
        if (!measured[k]) {
            band.lowDb[p] = band.highDb[p] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        const auto atPoint = std::span<const float>(kept.powers).subspan(k * builds, builds);
        const auto [low, high] =
            kept.percentiles.levelsDb(atPoint, BandLowPercentile, BandHighPercentile, arithmetic);
        band.lowDb[p] = bufferDb[k] + low;
        band.highDb[p] = bufferDb[k] + high;
    }
    std::copy(kept.lowest.begin(), kept.lowest.end(), band.buildLowestPower.begin());
    std::copy(kept.highest.begin(), kept.highest.end(), band.buildHighestPower.begin());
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
