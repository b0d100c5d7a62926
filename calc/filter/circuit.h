// The whole filter as the schematic draws it, as parts with values: the input buffer, the 150 Ω
// feed of the High branch, and each section's two cells, with the values one set of parts gives
// them. The response, the bill of materials and the netlist all read the filter through this.
#pragma once

#include "calc/section_calculator.h"
#include "calc/section_table.h"
#include "calc/stages/way_stages.h"
#include "calc/standard_values.h"
#include "calc/ways.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace crossover {

inline constexpr std::size_t SectionCount = SectionTable.size();
// Every section is two cells in cascade.
inline constexpr std::size_t CellsPerSection = 2;

// Where a section stands in the section table (and in every array indexed like it).
[[nodiscard]] constexpr std::size_t indexOf(SectionId id) {
    for (std::size_t i = 0; i < SectionTable.size(); ++i) {
        if (SectionTable[i].id == id) {
            return i;
        }
    }
    return 0; // unreachable: every id has a row
}

// Which values the computed parts take: the ideal ones the result rows show, or the nearest
// standard values of one choice of parts. The typed components stay as typed in every set.
enum class PartSet { Ideal, Fine, Coarse };
inline constexpr std::array AllPartSets{PartSet::Ideal, PartSet::Fine, PartSet::Coarse};

[[nodiscard]] constexpr std::optional<PartsChoice> choiceOf(PartSet set) {
    switch (set) {
    case PartSet::Fine:
        return PartsChoice::Fine;
    case PartSet::Coarse:
        return PartsChoice::Coarse;
    case PartSet::Ideal:
        break;
    }
    return std::nullopt;
}
[[nodiscard]] constexpr PartSet setOf(PartsChoice choice) {
    return choice == PartsChoice::Fine ? PartSet::Fine : PartSet::Coarse;
}

// The series a part of a section is bought from with a choice of parts: the typed component
// (component = true) or a computed one.
[[nodiscard]] constexpr Series seriesFor(SectionId section, bool component, PartsChoice choice) {
    const bool resistor = sectionOf(section).highPass() != component;
    return seriesFor(resistor ? Passive::Resistor : Passive::Capacitor, choice);
}

// One section's parts, in ohms and farads. In a high-pass section the component is the two equal
// capacitors of each cell and a, b, c, d are Ra, Rb, Rc, Rd; in a low-pass section the component
// is the two equal resistors and a, b, c, d are Ca, Cb, Cc, Cd. a and b belong to the first cell,
// c and d to the second.
struct SectionParts {
    SectionId id;
    double frequency; // the typed cut-off frequency, hertz
    double component; // as typed
    std::array<double, OutputsPerSection> outputs;
};

// The input buffer and the High branch's feed, which the user does not choose: Rin from the
// input to the inverting input, Rf in parallel with Cf from the output back to it, and Rs from
// the buffer's output into the first High cell.
struct BufferParts {
    double rin = 100e3;
    double rf = 100e3;
    double cf = 3e-12;
    double rs = 150.0;
};
inline constexpr BufferParts SchematicBuffer{};

class DriverCurve;

// What each way's output goes through after its sections: the builder's trims and, for the
// response the listener hears (acoustic), its driver and its driver's offset. A way without a
// driver is flat at 0 dB with no phase. The defaults change nothing.
struct WayOutputs {
    PerOutputWay<WayAlignment> alignment{};
    bool acoustic = false;
    PerOutputWay<std::shared_ptr<const DriverCurve>> drivers{}; // read only when acoustic

    [[nodiscard]] const WayAlignment& alignmentOf(Way way) const { return alignment[indexOf(way)]; }
    [[nodiscard]] const DriverCurve* driverOf(Way way) const {
        return acoustic ? drivers[indexOf(way)].get() : nullptr;
    }
    // Whether the ways can be summed: in the acoustic response every way has a driver or none
    // has.
    [[nodiscard]] bool summable() const;
    // The way's driver's offset as a delay in seconds, in the acoustic response; zero otherwise.
    [[nodiscard]] double offsetSeconds(Way way) const;
    // Whether the way's output is exactly what leaves its sections when it has no output stages:
    // not inverted, no offset and no driver.
    [[nodiscard]] bool plain(Way way) const;
};

// The whole filter in one set of parts: each section's (a section without results has none), the
// buffer's, and each way's output stages, chosen once from the same set for the ways' trims.
class FilterParts {
  public:
    std::array<std::optional<SectionParts>, SectionCount> sections; // in the section table's order
    BufferParts buffer = SchematicBuffer;

    [[nodiscard]] const std::optional<SectionParts>& section(SectionId id) const {
        return sections[indexOf(id)];
    }
    [[nodiscard]] PartSet set() const { return partSet; }
    [[nodiscard]] const WayOutputs& outputs() const { return wayOutputs; }
    [[nodiscard]] const PerOutputWay<WayStages>& stages() const { return wayStages; }
    [[nodiscard]] const WayStages& stagesOf(Way way) const { return wayStages[indexOf(way)]; }

    // The filter's parts in a set, with the ways' outputs as given and the stages their trims take.
    FilterParts(std::array<std::optional<SectionParts>, SectionCount> sections, PartSet set,
                WayOutputs outputs = {});
    FilterParts() = default;
    // The same parts with other outputs: the stages are chosen again for their trims.
    void setOutputs(WayOutputs outputs);

  private:
    PartSet partSet = PartSet::Ideal;
    WayOutputs wayOutputs;
    PerOutputWay<WayStages> wayStages{};
};

// The values parts are made in, ohms and farads. A section with a part outside them has no
// usable parts: nothing a builder can buy, and no figure worth handing out (a -inf dB level, a
// resistor of 0.000000000000113 Ω).
inline constexpr PartRange ResistorRange{1e-3, 1e12};
inline constexpr PartRange CapacitorRange{1e-15, 1.0};

[[nodiscard]] constexpr const PartRange& partRange(bool capacitor) {
    return capacitor ? CapacitorRange : ResistorRange;
}

// What the boxes' texts determine: each section's design while it has results.
using Designs = std::array<std::optional<SectionDesign>, SectionCount>;

// The whole design as the boxes determine it: each section's component as its echo label shows
// it (nanofarads or ohms as held; zero while the label shows zero or nothing), and its design
// while it has results.
struct FilterDesign {
    std::array<float, SectionCount> components{};
    Designs sections;

    [[nodiscard]] const std::optional<SectionDesign>& design(SectionId id) const {
        return sections[indexOf(id)];
    }
    // The typed component as typed, in ohms or farads; nothing unless it is positive and within
    // the range parts are made in.
    [[nodiscard]] std::optional<double> typedComponent(SectionId id) const;
    // Whether the section's typed component, or one of its parts in a set, lies outside the range
    // parts are made in: why it has no usable parts although it has results.
    [[nodiscard]] bool outsidePartRange(SectionId id, PartSet set) const;
};

// A section's parts in one set; nothing when a computed part has no standard value, the design
// cannot be built (a component or frequency that is not positive), or a part lies outside the
// range parts are made in. Every reader of the filter's parts takes them from here.
[[nodiscard]] std::optional<SectionParts> sectionParts(SectionId section,
                                                       const SectionDesign& design, PartSet set);

// Every section with results, in one set, and the output stages the outputs' trims take.
[[nodiscard]] FilterParts filterParts(const Designs& designs, PartSet set,
                                      const WayOutputs& outputs = {});

// The way's highest crossover: the highest typed frequency of its sections with parts; nothing
// while none has.
[[nodiscard]] std::optional<double> highestCrossover(const FilterParts& parts, Way way);

// The filter as it will be built, made once a change of the design and read by every view: its
// parts in the chosen set and in exact values, each with the stages its outputs take.
struct BuiltFilter {
    FilterDesign design;
    PartsChoice choice = PartsChoice::Fine;
    FilterParts chosen;
    FilterParts ideal;
};

[[nodiscard]] BuiltFilter buildFilter(const FilterDesign& design, PartsChoice choice,
                                      const WayOutputs& outputs);

} // namespace crossover
