// The whole filter as the schematic connects it: the input buffer, then each way's sections in
// the order the way table gives, each cell solved from its own parts by nodal analysis. This is
// the one place where the ways are followed and where they meet in the sum.
#pragma once

#include "calc/cell_formulas.h"
#include "calc/filter/circuit.h"
#include "calc/s_domain.h"
#include "calc/ways.h"

#include <array>
#include <complex>
#include <optional>
#include <vector>

namespace crossover {

// One unity-gain Sallen-Key cell as drawn: input -> first -> node A -> second -> node B, the plus
// input; atOutput from A to the output, toGround from B to ground; the output follows B. In a
// high-pass cell first and second are capacitors and atOutput, toGround resistors (Ra, Rb); in a
// low-pass cell the other way round (Ca, Cb). feed is a resistance in series with first (Rs for
// the first cell of a way fed through it, zero elsewhere). Ohms and farads.
struct CellParts {
    FilterKind kind;
    double first;
    double second;
    double atOutput;
    double toGround;
    double feed = 0.0;

    friend bool operator==(const CellParts&, const CellParts&) = default;
};

// The cell's output over its input at a frequency in hertz.
[[nodiscard]] std::complex<double> cellTransfer(const CellParts& cell, double frequency);

// Each output over the filter's input (the buffer inverts, so every way is inverted); a way is
// absent while a section it passes through has no parts, and the sum while any way is absent.
struct FilterResponse {
    std::array<std::optional<std::complex<double>>, WayCount> ways;

    [[nodiscard]] const std::optional<std::complex<double>>& way(Way w) const {
        return ways[indexOf(w)];
    }
};

[[nodiscard]] FilterResponse filterResponse(const FilterParts& parts, double frequency);

namespace network {

using sdomain::Point;
using sdomain::Powers;
using sdomain::Rational;

// The cell by nodal analysis, with Y1 .. Y4 the admittances of first, second, atOutput and
// toGround and the output following node B (V_out = V_B):
//   node A: Y1 (V_in - V_A) + (Y2 + Y3) (V_B - V_A) = 0
//   node B: Y2 (V_A - V_B) - Y4 V_B = 0
// By Cramer's rule V_B / V_in = Y1 Y2 / det, det = (Y1 + Y2 + Y3)(Y2 + Y4) - Y2 (Y2 + Y3)
// = Y1 Y2 + Y4 (Y1 + Y2 + Y3). A feed resistance in series with the first part makes that
// branch's admittance y1 / (1 + feed y1); numerator and determinant are multiplied through by
// (1 + feed y1), so every term stays a polynomial in s.
[[nodiscard]] inline Rational cellRational(const CellParts& cell) {
    using sdomain::add;
    using sdomain::multiply;
    using sdomain::Polynomial;
    // A resistor's admittance or a capacitor's; the band solves ten thousand cells per key
    // through here, inline and with no call through a pointer.
    const auto admittance = [](bool capacitor, double value) {
        return capacitor ? Polynomial<2>{0.0, value} : Polynomial<2>{1.0 / value, 0.0};
    };
    const bool highPass = cell.kind == FilterKind::HighPass;
    const auto series = [&](double value) { return admittance(highPass, value); };
    const auto shunt = [&](double value) { return admittance(!highPass, value); };
    const Polynomial<2> y1 = series(cell.first);
    const Polynomial<2> y2 = series(cell.second);
    const Polynomial<2> y3 = shunt(cell.atOutput);
    const Polynomial<2> y4 = shunt(cell.toGround);
    const Polynomial<2> feedFactor =
        add(Polynomial<1>{1.0}, multiply(Polynomial<1>{cell.feed}, y1));

    const Polynomial<3> numerator = multiply(y1, y2);
    const Polynomial<3> atNodeA = add(y1, multiply(feedFactor, add(y2, y3)));
    return {numerator, add(numerator, multiply(y4, atNodeA))};
}

[[nodiscard]] Rational bufferRational(const BufferParts& buffer);

using SectionCells = std::array<CellParts, CellsPerSection>;

// A section's two cells as built: the typed component is both series parts of each cell, a and b
// the first cell's other two parts, c and d the second's. Only the first cell of a way fed
// through Rs has a feed.
[[nodiscard]] SectionCells sectionCells(const SectionParts& parts, const BufferParts& buffer);

// Whether a section is the first of a way fed through Rs.
[[nodiscard]] bool fedThroughRs(SectionId id);

using FilterCells = std::array<std::optional<SectionCells>, SectionCount>;
[[nodiscard]] FilterCells filterCells(const FilterParts& parts);

// A way's output stages as transfer functions, one an op-amp circuit, in the order the signal
// meets them.
using StageCircuit = std::vector<Rational>;

[[nodiscard]] StageCircuit stageCircuit(const WayStages& stages);

// The stages in cascade at a frequency.
[[nodiscard]] Point stagePoint(const StageCircuit& stages, const Powers& omega);

// The whole filter, every cell of every section with parts, as rational functions, and each
// way's output stages as built from the filter's parts.
struct CompiledFilter {
    Rational buffer;
    std::array<std::optional<std::array<Rational, CellsPerSection>>, SectionCount> sections;
    WayOutputs outputs;
    PerOutputWay<StageCircuit> stages{};
};

[[nodiscard]] CompiledFilter compile(const FilterParts& parts);

// What a way's output goes through after its sections at one frequency (its output stages, its
// polarity and, in the acoustic response, its driver's offset and its driver), as a Value: no
// factor where the output is exactly what leaves the sections.
template <class Value> struct OutputStage {
    std::optional<Value> factor;

    // The same stage as another kind of Value.
    template <class To, class Convert>
    [[nodiscard]] OutputStage<To> as(const Convert& convert) const {
        return {factor ? std::optional<To>(convert(*factor)) : std::nullopt};
    }
};

[[nodiscard]] OutputStage<Point> outputStage(const WayOutputs& outputs, const StageCircuit& stages,
                                             Way way, double frequency);

// What reaches a way's output over what leaves the buffer: its sections in cascade, `section`
// giving each one's value, then its output stage. Value is anything that multiplies (a complex
// number, a Point, a Fraction).
template <class Value, class SectionValue>
[[nodiscard]] Value throughWay(const WayRow& row, Value value, const SectionValue& section,
                               const OutputStage<Value>& output) {
    for (const SectionId id : row.sections()) {
        value = value * section(id);
    }
    if (output.factor) {
        value = value * *output.factor;
    }
    return value;
}

// Where the ways meet: the sum at the outputs of what each way brings.
template <class Value> [[nodiscard]] Value sumOfWays(const PerOutputWay<Value>& ways) {
    Value sum = ways.front();
    for (std::size_t w = 1; w < ways.size(); ++w) {
        sum = sum + ways[w];
    }
    return sum;
}

using WayPoints = std::array<std::optional<Point>, WayCount>;

// Which ways and whether the sum have a curve: a way once every section it passes through has
// parts, the sum once every way has and the ways can be summed.
[[nodiscard]] std::array<bool, WayCount> shownWays(const CompiledFilter& filter);

// Every way shown and the sum, if shown, at a frequency, each with its slope.
[[nodiscard]] WayPoints wayPoints(const CompiledFilter& filter, double frequency);

// A section's two cells in cascade at a frequency; nothing without parts.
[[nodiscard]] std::optional<Point> sectionPoint(const CompiledFilter& filter, SectionId id,
                                                const Powers& omega);

} // namespace network
} // namespace crossover
