#include "calc/response/band_builds.h"

#include "calc/response/tolerance_band.h"
#include "calc/value_format.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace crossover::band {
namespace {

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
        d[0] == 0.0 || std::any_of(d.begin() + CellOrder + 1, d.end(), nonZero)) {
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

} // namespace

double symmetricUniform(std::uint64_t slot, std::size_t build) {
    std::uint64_t z = ToleranceSeed + ((slot << SlotShift) + build + 1) * SplitMixGamma;
    z = (z ^ (z >> SplitMixShifts[0])) * SplitMixFirst;
    z = (z ^ (z >> SplitMixShifts[1])) * SplitMixSecond;
    z ^= z >> SplitMixShifts[2];
    const std::uint64_t bits = z >> (GeneratorBits - DoubleMantissaBits);
    constexpr double Unit = 1.0 / static_cast<double>(std::uint64_t{1} << DoubleMantissaBits);
    return 2.0 * (static_cast<double>(bits) * Unit) - 1.0;
}

SectionTolerance toleranceOf(SectionId id, PartsChoice choice) {
    return {tolerancePercent(seriesFor(id, /*component=*/true, choice)) / PercentPerUnit,
            tolerancePercent(seriesFor(id, /*component=*/false, choice)) / PercentPerUnit};
}

namespace {

// The way's cells in every build, each part within its tolerance: each cell's denominator
// multiplied into the way's, its numerator's one term into the gain.
void drawCells(const WayRow& row, const WayKey& key, Draws& draws, DrawScratch& scratch,
               WayStore& store) {
    const std::size_t builds = key.builds;
    std::vector<double>& gain = store.numerator[0];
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
}

// The way's output stages in every build, each part within its tolerance of its kind: each op-amp
// circuit's denominator and numerator multiplied into the way's, their constant terms into the
// gain.
void drawStages(std::size_t w, const WayKey& key, Draws& draws, DrawScratch& scratch,
                WayStore& store) {
    const std::size_t builds = key.builds;
    std::vector<double>& gain = store.numerator[0];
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
}

} // namespace

void drawWay(const WayRow& row, const WayKey& key, Draws& draws, DrawScratch& scratch,
             WayStore& store) {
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
    drawCells(row, key, draws, scratch, store);
    drawStages(indexOf(row.way), key, draws, scratch, store);
    // The numerator's terms so far have a constant term of one: the gain multiplies them all.
    for (std::size_t k = 1; k < store.numeratorTerms; ++k) {
        for (std::size_t b = 0; b < builds; ++b) {
            store.numerator[k][b] *= gain[b];
        }
    }
    store.key = key;
}

} // namespace crossover::band
