// What every kind of output stage is made of: op-amp circuits, each an op-amp with its resistors
// and capacitors between named nodes, and the transfer function those parts give it. The
// response, the tolerance band, the bill of materials, the netlist and the Drivers tab read a
// way's stages only through these circuits and through what each kind says of itself
// (way_stages.h), so a new kind of stage is one file of its own.
#pragma once

#include "calc/s_domain.h"
#include "calc/standard_values.h"
#include "calc/value_format.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crossover {

// A node of an op-amp circuit: the circuit's input (what the way brings it), its output, ground,
// or a node of its own, named by a suffix to the way's node ("_gn" of "high" is "high_gn").
struct StageNode {
    enum class Place { Input, Output, Ground, Own };
    Place place = Place::Ground;
    std::string suffix; // for a node of its own

    friend bool operator==(const StageNode&, const StageNode&) = default;
};

// A resistor or capacitor of an output stage. Its reference is its role, the way's letter and,
// for a part of a stage that comes several times, the stage's number: "RgH", "RtH1".
struct StagePart {
    std::string_view role;
    std::size_t number = 0; // from one; zero where the way has one such part
    Passive kind = Passive::Resistor;
    double value = 0.0; // ohms or farads
    StageNode from;
    StageNode to;

    // Its kind as the parts list and the value texts word it.
    [[nodiscard]] PartKind partKind() const {
        return kind == Passive::Resistor ? PartKind::Resistor : PartKind::Capacitor;
    }

    friend bool operator==(const StagePart&, const StagePart&) = default;
};

// A circuit's transfer function from the values of its parts, in the order it lists them.
using StageTransfer = sdomain::Rational (*)(std::span<const double> values);

// One op-amp with the parts around it, from its input to its output.
struct OpAmpCircuit {
    std::string title;        // as the netlist's comment names it: "level stage, inverting"
    std::string outputSuffix; // the node it drives, unless it is the way's last: "_g"
    std::vector<StagePart> parts;
    StageNode plus;
    StageNode minus;
    StageTransfer transfer = nullptr;
    // The order of its numerator and of its denominator in s (0 for a gain, at most 2).
    std::size_t order = 0;
    // Where its parts' tolerance draws come from among its way's: the first part's place, the
    // others following in order. The same part keeps its place whatever else the way holds.
    std::size_t firstDraw = 0;

    // Its transfer function with its parts at their values.
    [[nodiscard]] sdomain::Rational nominal() const;

    friend bool operator==(const OpAmpCircuit&, const OpAmpCircuit&) = default;
};

// The drawings of output stages the Drivers tab knows how to make.
enum class StageFigure { Level, AllPass };

// A stage as the Drivers tab draws it: which drawing, the captions it writes beside its parts in
// the drawing's order, and how many such stages in series it stands for.
struct StageDrawing {
    StageFigure figure = StageFigure::Level;
    std::vector<std::string> captions;
    std::size_t count = 1;
};

// A part's reference within its way: "RgH", "RtH1".
[[nodiscard]] std::string stagePartReference(const StagePart& part, char wayLetter);

// A caption of the drawings: the reference (of the first of several stages alike, "RtH1–2") and
// the value, "RgH 18.7 kΩ".
[[nodiscard]] std::string stagePartCaption(const StagePart& part, char wayLetter, std::size_t alike,
                                           std::string_view decimalSeparator);

} // namespace crossover
