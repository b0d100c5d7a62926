// The tolerance band's arithmetic: the sum's power at a point for every build of the filter, many
// builds at once. Each way of each build is held as one rational function in s, numerator over a
// denominator whose constant term is one, coefficient by coefficient with the builds side by side;
// the widest vector instructions the processor has are chosen when the program first asks, and
// every choice gives the same numbers to the last bit (no fused multiply-add, no reordering).
#pragma once

#include "calc/filter/circuit.h"
#include "calc/stages/way_stages.h"
#include "calc/ways.h"

#include <array>
#include <complex>
#include <cstddef>
#include <span>
#include <string_view>

namespace crossover::band {

// A way's denominator: its sections' cells, second order each, and its output stages; its
// numerator: its gain and its output stages.
inline constexpr std::size_t CellOrder = 2;
inline constexpr std::size_t MostWayTerms =
    MostSectionsInAWay * CellsPerSection * CellOrder + MostStageOrderInAWay + 1;
inline constexpr std::size_t MostNumeratorTerms = MostStageOrderInAWay + 1;

// One way in every build: coefficient k of the denominator (k >= 1; the constant term is one)
// and of the numerator (k >= 0) at terms[k][build].
struct WayBuilds {
    std::size_t denominatorTerms = 1;
    std::array<const double*, MostWayTerms> denominator{};
    std::size_t numeratorTerms = 1;
    std::array<const double*, MostNumeratorTerms> numerator{};
};

// What one point of the grid brings: the angular frequency, what multiplies each way after its
// rational function there (its driver, offset and polarity, and the jw its high-pass numerators
// leave out), the buffer's power gain, whether the point counts towards each build's extremes,
// and the row of `powers` it fills.
struct PointFactors {
    double omega = 0.0;
    PerOutputWay<std::complex<double>> factor{};
    double bufferPower = 1.0;
    bool extremes = false;
    std::size_t row = 0;
};

// powers[row * builds + build] = |sum of the ways|^2 without the buffer, at each point; and each
// build's lowest and highest power through the buffer over the points that count.
struct BandInput {
    std::size_t builds = 0;
    PerOutputWay<WayBuilds> ways{};
    std::span<const PointFactors> points;
    float* powers = nullptr;
    double* lowest = nullptr;
    double* highest = nullptr;
};

enum class Arithmetic { Baseline, Avx2, Avx512 };

// The widest arithmetic this processor runs, and every one it runs, narrowest first.
[[nodiscard]] Arithmetic widestArithmetic();
[[nodiscard]] std::span<const Arithmetic> availableArithmetic();
[[nodiscard]] std::string_view arithmeticName(Arithmetic arithmetic);

void sumPowers(const BandInput& input, Arithmetic arithmetic);

} // namespace crossover::band
