/*
 * Turns a FilterParts into rational transfer functions once (compile), then evaluates them at a
 * frequency as Points, each value with its slope. It follows each way from the buffer through its
 * sections and output stage, and adds the ways into the sum. wayPoints and sectionPoint read only
 * the CompiledFilter, so compile must run first. A way is evaluated only when every section it
 * passes through has parts, and the sum only when every way is present and the outputs are
 * summable; filterResponse keeps only the values.
 */
#include "calc/response/network.h"

#include "calc/drivers/driver_curve.h"

#include <algorithm>
#include <cmath>

namespace crossover {
namespace network {

// The inverting input buffer with an ideal op-amp: the inverting input is a virtual ground, so
// V_in / Rin + V_out (1/Rf + s Cf) = 0 and V_out / V_in = -1 / (Rin / Rf + s Rin Cf).
Rational bufferRational(const BufferParts& buffer) {
    // Coefficients run lowest power of s first: the numerator is -1 and the denominator Rin/Rf +
    // Rin Cf s; e.g. Rin = Rf gives -1, unity gain inverted, at DC.
    return {{-1.0, 0.0, 0.0}, {buffer.rin / buffer.rf, buffer.rin * buffer.cf, 0.0, 0.0}};
}

bool fedThroughRs(SectionId id) {
    return std::any_of(WayTable.begin(), WayTable.end(), [id](const WayRow& row) {
        return row.fedThroughRs && row.sections().front() == id;
    });
}

SectionCells sectionCells(const SectionParts& parts, const BufferParts& buffer) {
    const FilterKind kind = filterKind(parts.id);
    // Only a section that begins a way marked fedThroughRs gets Rs, and only on its first cell;
    // the second cell's feed is always zero.
    const double feed = fedThroughRs(parts.id) ? buffer.rs : 0.0;
    const auto& out = parts.outputs;
    return {CellParts{kind, parts.component, parts.component, out[0], out[1], feed},
            CellParts{kind, parts.component, parts.component, out[2], out[3], 0.0}};
}

FilterCells filterCells(const FilterParts& parts) {
    FilterCells cells;
    for (std::size_t i = 0; i < SectionCount; ++i) {
        // Sections without parts stay empty, which later hides every way that passes through them.
        if (parts.sections[i]) {
            cells[i] = sectionCells(*parts.sections[i], parts.buffer);
        }
    }
    return cells;
}

StageCircuit stageCircuit(const WayStages& stages) {
    StageCircuit circuit;
    for (const OpAmpCircuit& stage : stages.circuits()) {
        circuit.push_back(stage.nominal());
    }
    return circuit;
}

Point stagePoint(const StageCircuit& stages, const Powers& omega) {
    // Starting from unity, an empty cascade leaves the signal unchanged.
    Point point{1.0, 0.0};
    for (const Rational& stage : stages) {
        point = point * pointAt(stage, omega);
    }
    return point;
}

CompiledFilter compile(const FilterParts& parts) {
    const FilterCells cells = filterCells(parts);
    CompiledFilter filter{bufferRational(parts.buffer), {}, parts.outputs(), {}};
    for (std::size_t w = 0; w < OutputWayCount; ++w) {
        filter.stages[w] = stageCircuit(parts.stages()[w]);
    }
    for (std::size_t i = 0; i < SectionCount; ++i) {
        if (cells[i]) {
            filter.sections[i] = {cellRational((*cells[i])[0]), cellRational((*cells[i])[1])};
        }
    }
    return filter;
}

std::optional<Point> sectionPoint(const CompiledFilter& filter, SectionId id, const Powers& omega) {
    const auto& cells = filter.sections[indexOf(id)];
    if (!cells) {
        return std::nullopt;
    }
    return pointAt((*cells)[0], omega) * pointAt((*cells)[1], omega);
}

OutputStage<Point> outputStage(const WayOutputs& outputs, const StageCircuit& stages, Way way,
                               double frequency) {
    // A plain way with no stages gets no factor, so throughWay skips that multiplication;
    // otherwise the factor starts at -1 or +1 from the way's inversion.
    if (outputs.plain(way) && stages.empty()) {
        return {};
    }
    Point factor{outputs.alignmentOf(way).inverted ? -1.0 : 1.0, 0.0};
    if (!stages.empty()) {
        factor = factor * stagePoint(stages, sdomain::powersAt(frequency));
    }
    // A delay factor is added only for a nonzero offset: polar(1, -x delay) with x =
    // powersAt(frequency)[1], and -delay times that as its slope.
    if (const double delay = outputs.offsetSeconds(way); delay != 0.0) {
        // e^(-s delay) and its slope -delay e^(-s delay).
        const std::complex<double> turn = std::polar(1.0, -sdomain::powersAt(frequency)[1] * delay);
        factor = factor * Point{turn, -delay * turn};
    }
    // A way with no driver curve gets no driver factor.
    if (const DriverCurve* driver = outputs.driverOf(way)) {
        factor = factor * driver->pointAt(frequency);
    }
    return {factor};
}

std::array<bool, WayCount> shownWays(const CompiledFilter& filter) {
    std::array<bool, WayCount> shown{};
    const auto hasParts = [&](SectionId id) { return filter.sections[indexOf(id)].has_value(); };
    bool everyWay = true;
    for (const WayRow& row : WayTable) {
        shown[indexOf(row.way)] =
            std::all_of(row.sections().begin(), row.sections().end(), hasParts);
        // One way without a section's parts hides that way and, through everyWay, the sum.
        everyWay = everyWay && shown[indexOf(row.way)];
    }
    shown[indexOf(Way::Sum)] = everyWay && filter.outputs.summable();
    return shown;
}

WayPoints wayPoints(const CompiledFilter& filter, double frequency) {
    const Powers omega = sdomain::powersAt(frequency);
    const std::array<bool, WayCount> shown = shownWays(filter);
    std::array<std::optional<Point>, SectionCount> sections;
    // Each section is evaluated once per frequency, even when ways share it; the lambda below
    // dereferences these only for shown ways, whose sections all have parts.
    for (const auto& section : SectionTable) {
        sections[indexOf(section.id)] = sectionPoint(filter, section.id, omega);
    }
    const Point buffer = pointAt(filter.buffer, omega);
    WayPoints points;
    // Entries for hidden ways stay default-constructed, but sumOfWays runs only when every way is
    // shown.
    PerOutputWay<Point> outputs{};
    for (const WayRow& row : WayTable) {
        const std::size_t w = indexOf(row.way);
        if (shown[w]) {
            outputs[w] = throughWay(
                row, buffer, [&](SectionId id) { return *sections[indexOf(id)]; },
                outputStage(filter.outputs, filter.stages[w], row.way, frequency));
            points[w] = outputs[w];
        }
    }
    // The sum is shown only once every way is.
    if (shown[indexOf(Way::Sum)]) {
        points[indexOf(Way::Sum)] = sumOfWays(outputs);
    }
    return points;
}

} // namespace network

std::complex<double> cellTransfer(const CellParts& cell, double frequency) {
    return sdomain::quotient(
        sdomain::fractionAt(network::cellRational(cell), sdomain::powersAt(frequency)));
}

FilterResponse filterResponse(const FilterParts& parts, double frequency) {
    // Each call compiles the parts anew before evaluating a single frequency.
    const auto points = network::wayPoints(network::compile(parts), frequency);
    FilterResponse response;
    for (std::size_t i = 0; i < WayCount; ++i) {
        if (points[i]) {
            // Only the value is kept; the slope the Point carries is dropped.
            response.ways[i] = points[i]->value;
        }
    }
    return response;
}

} // namespace crossover
