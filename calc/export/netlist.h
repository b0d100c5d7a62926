// The whole filter as a SPICE netlist a circuit simulator runs as it stands: the input buffer,
// each section's two cells with the parts of one choice, each way's output stages for its trims,
// the three outputs and their sum, one replaceable op-amp model with its supplies, and an AC sweep
// over the audio band whose table `ngspice -b` prints.
#pragma once

#include "calc/filter/circuit.h"
#include "calc/standard_values.h"
#include "calc/ways.h"

#include <string>

namespace crossover {

// A value in SPICE's notation, with a point and a scale suffix that keeps the number from 1 to
// below 1000: "3.74k", "7.5n", "3p", "113Meg" (SPICE reads "M" as milli), "1G".
[[nodiscard]] std::string spiceNumber(double value);

// A section without results is left out with a comment, and so is a section it would drive; the
// node they would drive is tied to ground through 1 GΩ so that the netlist still runs. Each way's
// output stages, op-amp circuit by op-amp circuit, follow its sections with the parts of the
// choice and the bill of materials' references, every op-amp numbered in the netlist's order;
// the outputs high, mid and low are the stages' outputs. An inverted way needs no part: its driver
// is connected with its terminals swapped, which a comment says and the sum takes with a minus.
[[nodiscard]] std::string spiceNetlist(const BuiltFilter& built);

} // namespace crossover
