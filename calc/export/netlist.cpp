#include "calc/export/netlist.h"

#include "calc/export/bill_of_materials.h"
#include "calc/frequencies.h"
#include "calc/ways.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace crossover {
namespace {

struct ScaleSuffix {
    int exponent;
    std::string_view suffix;
};
constexpr auto ScaleSuffixes = std::to_array<ScaleSuffix>({{-15, "f"},
                                                           {-12, "p"},
                                                           {-9, "n"},
                                                           {-6, "u"},
                                                           {-3, "m"},
                                                           {0, ""},
                                                           {3, "k"},
                                                           {6, "Meg"},
                                                           {9, "G"},
                                                           {12, "T"}});
constexpr std::string_view SpiceDecimalSeparator = ".";

// An output whose branch cannot be driven is tied to ground through this, so that the node has a
// path to ground and the sum still reads it as zero.
constexpr double TieResistance = 1e9;

constexpr std::string_view Ground = "0";
constexpr std::string_view InputNode = "in";
constexpr std::string_view BufferInvertingNode = "bufn";
constexpr std::string_view BufferOutputNode = "buf";
constexpr std::string_view OpAmpModel = "opamp";
// The model the op-amp subcircuit calls: the one name to change for a vendor's model.
constexpr std::string_view IdealOpAmpModel = "ideal";
// The op-amp's pins, in the order most vendors' five-pin models take them.
constexpr std::string_view OpAmpPins = "inp inn vcc vee out";
constexpr std::string_view OpAmpOpenLoopGain = "1e6";
constexpr std::string_view PositiveSupplyNode = "vcc";
constexpr std::string_view NegativeSupplyNode = "vee";
constexpr std::string_view PositiveSupply = "15";
constexpr std::string_view NegativeSupply = "-15";
constexpr std::string_view SweepPointsPerDecade = "100";
// The table ngspice -b prints: each output in dB and the sum's phase (radians), one line per
// frequency, on one page wide enough for them.
constexpr std::string_view PrintWidth = ".width out=120";

class NetlistWriter {
  public:
    [[nodiscard]] std::string take() { return std::move(text_); }

    void line(std::initializer_list<std::string_view> fields) {
        bool first = true;
        for (const auto field : fields) {
            if (!first) {
                text_ += ' ';
            }
            first = false;
            text_ += field;
        }
        text_ += '\n';
    }

    void part(std::string_view name, std::string_view from, std::string_view to, double value) {
        line({name, from, to, spiceNumber(value)});
    }

    // A unity-gain follower: output tied to the inverting input.
    void follower(std::string_view plus, std::string_view output) { opAmp(plus, output, output); }

    void opAmp(std::string_view plus, std::string_view minus, std::string_view output) {
        line({"XU" + std::to_string(++opAmps_), plus, minus, PositiveSupplyNode, NegativeSupplyNode,
              output, OpAmpModel});
    }

  private:
    std::string text_;
    int opAmps_ = 0;
};

// A section's two cells: the typed pair in series from the input to A and on to B (the plus
// input), a and c from A to the output, b and d from B to ground.
void writeSection(NetlistWriter& out, const SectionParts& parts, std::string_view input,
                  std::string_view output) {
    const auto& section = sectionOf(parts.id);
    const std::string prefix(section.nodePrefix);
    std::string cellInput(input);
    std::size_t place = 0;
    for (std::size_t cell = 0; cell < CellsPerSection; ++cell) {
        const std::string number = std::to_string(cell + 1);
        const std::string a = prefix + number + "a";
        const std::string b = prefix + number + "b";
        const std::string cellOutput =
            cell + 1 == CellsPerSection ? std::string(output) : prefix + number;
        out.line({"*", section.name, "cell", number});
        const std::string component(section.componentPart);
        out.part(component + "_" + std::to_string(++place), cellInput, a, parts.component);
        out.part(component + "_" + std::to_string(++place), a, b, parts.component);
        const std::size_t first = cell * TypedPerCell;
        out.part(section.outputs[first].part, a, cellOutput, parts.outputs[first]);
        out.part(section.outputs[first + 1].part, b, Ground, parts.outputs[first + 1]);
        out.follower(b, cellOutput);
        cellInput = cellOutput;
    }
}

// A way's output stages after its sections: from the node the sections drive to the way's output
// node, each op-amp circuit's parts between its nodes and its op-amp, its input the output of the
// one before.
void writeStages(NetlistWriter& out, const WayRow& way, const WayStages& stages,
                 std::string_view input) {
    const std::string node(way.node);
    const std::vector<OpAmpCircuit> circuits = stages.circuits();
    std::string from(input);
    for (std::size_t k = 0; k < circuits.size(); ++k) {
        const OpAmpCircuit& circuit = circuits[k];
        const std::string output = k + 1 == circuits.size() ? node : node + circuit.outputSuffix;
        const auto name = [&](const StageNode& at) -> std::string {
            switch (at.place) {
            case StageNode::Place::Input:
                return from;
            case StageNode::Place::Output:
                return output;
            case StageNode::Place::Ground:
                return std::string(Ground);
            case StageNode::Place::Own:
                break;
            }
            return node + at.suffix;
        };
        out.line({"*", way.name, circuit.title});
        for (const StagePart& part : circuit.parts) {
            out.part(stagePartReference(part, way.letter), name(part.from), name(part.to),
                     part.value);
        }
        out.opAmp(name(circuit.plus), name(circuit.minus), output);
        from = output;
    }
}

} // namespace

std::string spiceNumber(double value) {
    ScaleSuffix chosen = ScaleSuffixes.front();
    for (const auto& scale : ScaleSuffixes) {
        if (std::abs(timesPowerOfTen(value, -scale.exponent)) * (1.0 + SameValueRelative) >= 1.0) {
            chosen = scale;
        }
    }
    return shortestNumber(timesPowerOfTen(value, -chosen.exponent), SpiceDecimalSeparator) +
           std::string(chosen.suffix);
}

namespace {

// The comment lines at the top: the choice of parts, each section's typed component and
// frequency, and the trims each way's output stages stand for.
void writeHeading(NetlistWriter& out, const BuiltFilter& built) {
    out.line({"* Pellix: three-way Linkwitz-Riley crossover,",
              built.choice == PartsChoice::Fine ? "fine parts" : "coarse parts"});
    for (const auto& section : SectionTable) {
        if (const auto& parts = built.chosen.section(section.id)) {
            out.line({"*", std::string(section.name) + ":", section.componentPart, "=",
                      spiceNumber(parts->component) + ",",
                      shortestNumber(parts->frequency, SpiceDecimalSeparator), "Hz"});
        } else {
            out.line({"*", std::string(section.name) + ":", "no results"});
        }
    }

    // The trims the output stages stand for, a line per way that has any.
    for (const WayRow& way : WayTable) {
        const WayAlignment& trims = built.chosen.outputs().alignment[indexOf(way.way)];
        std::string said;
        const auto say = [&said](const std::string& trim) {
            said += (said.empty() ? " " : ", ") + trim;
        };
        // Each trim of the table that a stage stands for and that is not at its default: a switch
        // by its word, a number with its sign where its range has negatives and its unit.
        for (const TrimRow& trim : TrimTable) {
            const double value = trim.valueIn(trims);
            if (trim.netlistWord.empty() || value == 0.0) {
                continue;
            }
            if (trim.isSwitch()) {
                say(std::string(trim.netlistWord));
            } else {
                say(std::string(trim.netlistWord) + " " +
                    (trim.lowest < 0.0 && value > 0.0 ? "+" : "") +
                    shortestNumber(value, SpiceDecimalSeparator) + " " +
                    std::string(trim.netlistUnit));
            }
        }
        if (!said.empty()) {
            out.line({"*", std::string(way.name) + " trims:" + said});
        }
    }
}

// The source, the supplies and the inverting input buffer.
void writeInput(NetlistWriter& out) {
    out.line({"Vin", InputNode, Ground, "DC 0 AC 1"});
    out.line({"VCC", PositiveSupplyNode, Ground, PositiveSupply});
    out.line({"VEE", NegativeSupplyNode, Ground, NegativeSupply});
    out.line({"* input buffer, inverting"});
    out.part(InputResistorName, InputNode, BufferInvertingNode, SchematicBuffer.rin);
    out.part(FeedbackResistorName, BufferOutputNode, BufferInvertingNode, SchematicBuffer.rf);
    out.part(FeedbackCapacitorName, BufferOutputNode, BufferInvertingNode, SchematicBuffer.cf);
    out.opAmp(Ground, BufferInvertingNode, BufferOutputNode);
}

// A way from the buffer's output to its output node: its sections, then its output stages.
void writeBranch(NetlistWriter& out, const WayRow& way, const FilterParts& parts) {
    out.line({"*", way.name, "branch"});
    const WayStages& wayStages = parts.stagesOf(way.way);
    // Where the sections end: the way's output, or its stages' input.
    const std::string sectionsEnd =
        wayStages.any() ? std::string(way.node) + "_f" : std::string(way.node);
    std::string input(BufferOutputNode);
    std::optional<SectionId> missing;
    const auto sections = way.sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const auto& section = sectionOf(sections[i]);
        if (missing) {
            out.line({"*", section.name, "is left out: it has no input without",
                      sectionOf(*missing).name});
            continue;
        }
        const auto& sectionParts = parts.section(section.id);
        if (!sectionParts) {
            missing = section.id;
            if (way.fedThroughRs) {
                out.line(
                    {"*", section.name, "has no results: it is left out with", SeriesResistorName});
            } else {
                out.line({"*", section.name, "has no results: it is left out"});
            }
            continue;
        }
        if (way.fedThroughRs && i == 0) {
            const std::string fed = std::string(section.nodePrefix) + "in";
            out.part(SeriesResistorName, input, fed, SchematicBuffer.rs);
            input = fed;
        }
        const std::string output =
            i + 1 == sections.size() ? sectionsEnd : std::string(section.nodePrefix) + "out";
        writeSection(out, *sectionParts, input, output);
        input = output;
    }
    if (missing) {
        out.part("Rtie_" + std::string(way.node), sectionsEnd, Ground, TieResistance);
    }
    writeStages(out, way, wayStages, sectionsEnd);
}

// The sum of the outputs (an inverted way's driver swapped), the op-amp model and the sweep.
void writeSumAndAnalysis(NetlistWriter& out, const PerOutputWay<WayAlignment>& alignment) {
    std::string sum = "V=";
    std::string print = ".print ac";
    for (const WayRow& way : WayTable) {
        const bool swapped = alignment[indexOf(way.way)].inverted;
        if (swapped) {
            out.line({"*", way.name, "driver connected with its terminals swapped: the sum takes",
                      "-v(" + std::string(way.node) + ")"});
        }
        sum += swapped ? "-v(" : (&way == WayTable.data() ? "v(" : "+v(");
        sum += std::string(way.node) + ")";
        print += " vdb(" + std::string(way.node) + ")";
    }
    out.line({"Bsum", SumNode, Ground, sum});
    print += " vdb(" + std::string(SumNode) + ") vp(" + std::string(SumNode) + ")";
    out.line({"*", std::string(OpAmpModel) + ": pins", std::string(OpAmpPins) + ",",
              "ideal here. For a vendor's model,"});
    out.line({"* .include its file and write its subcircuit's name in place of", IdealOpAmpModel,
              "on the XA line."});
    out.line({".subckt", OpAmpModel, OpAmpPins});
    out.line({"XA", OpAmpPins, IdealOpAmpModel});
    out.line({".ends", OpAmpModel});
    out.line({".subckt", IdealOpAmpModel, OpAmpPins});
    out.line({"E1 out", Ground, "inp inn", OpAmpOpenLoopGain});
    out.line({".ends", IdealOpAmpModel});
    out.line({".ac dec", SweepPointsPerDecade, spiceNumber(GridLowestFrequency),
              spiceNumber(GridHighestFrequency)});
    out.line({PrintWidth});
    out.line({print});
    out.line({".end"});
}

} // namespace

std::string spiceNetlist(const BuiltFilter& built) {
    NetlistWriter out;
    writeHeading(out, built);
    writeInput(out);
    for (const WayRow& way : WayTable) {
        writeBranch(out, way, built.chosen);
    }
    writeSumAndAnalysis(out, built.chosen.outputs().alignment);
    return out.take();
}

} // namespace crossover
