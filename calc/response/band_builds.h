// The tolerance band's builds: every part of every cell and output stage drawn within its
// tolerance, build by build, and each way of each build multiplied out into one rational function
// whose coefficients the band's kernel reads.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/response/band_kernel.h"
#include "calc/response/network.h"
#include "calc/s_domain.h"
#include "calc/stages/way_stages.h"
#include "calc/standard_values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace crossover::band {

using sdomain::Rational;

// A part's draw for a build, uniform in [-1, 1): see band_builds.cpp.
[[nodiscard]] double symmetricUniform(std::uint64_t slot, std::size_t build);

// The places: every cell's four parts, then every way's stage parts, each kind of stage keeping
// room for its most parts (way_stages.h).
constexpr std::size_t PartsPerCell = 4;

constexpr std::uint64_t cellSlot(std::size_t section, std::size_t cell, std::size_t part) {
    return (section * CellsPerSection + cell) * PartsPerCell + part;
}

constexpr std::uint64_t stageSlot(std::size_t way, std::size_t part) {
    return cellSlot(SectionCount, 0, 0) + way * StageDrawsPerWay + part;
}

// The relative tolerance of the two series a section's parts are bought from with a choice:
// the typed component's (both series parts of every cell) and the computed parts'.
struct SectionTolerance {
    double component;
    double computed;

    friend bool operator==(const SectionTolerance&, const SectionTolerance&) = default;
};

[[nodiscard]] SectionTolerance toleranceOf(SectionId id, PartsChoice choice);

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

// One way in every build, coefficient by coefficient: its denominator with a constant term of
// one, its numerator from its gain up, and the power of s its cells' numerators leave out (the
// band multiplies (j omega)^power in at each point).
struct WayStore {
    std::optional<WayKey> key;
    std::array<std::vector<double>, MostWayTerms> denominator;
    std::array<std::vector<double>, MostNumeratorTerms> numerator;
    std::size_t denominatorTerms = 1;
    std::size_t numeratorTerms = 1;
    std::size_t numeratorPower = 0;

    [[nodiscard]] WayBuilds view() const {
        WayBuilds way{denominatorTerms, {}, numeratorTerms, {}};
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
             WayStore& store);

} // namespace crossover::band
