// A driver's response as the acoustic response reads it: level and unwrapped phase linear in ln f
// between its measured points, the phase the file's own or the minimum phase of the level. Past
// the points' range the data are extended along the slope of their outermost octave (see
// outermostOctaveChanges): the level in ln f, as the minimum phase takes it, so that a minimum
// phase there is the extended level's own; a measured phase in frequency, a constant delay.
#pragma once

#include "calc/drivers/driver_response.h"
#include "calc/drivers/minimum_phase.h"
#include "calc/s_domain.h"

#include <complex>
#include <vector>

namespace crossover {

// The minimum phase is computed at this many points a decade over the measured range and the
// response grid, and read between them like a measured phase.
inline constexpr double MinimumPhasePointsPerDecade = 96.0;
// A level with more points than this many a decade is read at this many a decade, evenly spaced,
// before its minimum phase is computed: the computation takes a time in proportion to the level's
// points times the phase's, and a long file's points lie far closer than the phase can show.
inline constexpr double MinimumPhaseLevelPointsPerDecade = 16.0 * MinimumPhasePointsPerDecade;

class DriverCurve {
  public:
    // The file's phase, or the minimum phase of its level where takesMinimumPhase says so.
    DriverCurve(const DriverResponse& response, bool minimumPhase);

    // The measured range, in hertz.
    [[nodiscard]] double lowestFrequency() const;
    [[nodiscard]] double highestFrequency() const;
    // Whether a frequency lies outside the measured range, where the curve is the data extended.
    [[nodiscard]] bool extendedAt(double frequency) const;

    // The driver's response at a frequency and its slope d/ds, which the group delay needs;
    // outside the measured range, the data extended.
    [[nodiscard]] sdomain::Point pointAt(double frequency) const;

  private:
    // Values linear in ln f between points.
    struct Table {
        std::vector<double> lnF;
        std::vector<double> values;
        // The value at ln f and its slope against ln f there; beyond the table's ends, on its end
        // pieces.
        [[nodiscard]] std::pair<double, double> at(double u) const;
    };
    static Table phaseTable(const DriverResponse& response, bool minimumPhase,
                            const Table& levelPoints);
    // The level (dB) and the phase (degrees) at ln f, each with its slope against ln f.
    [[nodiscard]] std::pair<double, double> levelAt(double u) const;
    [[nodiscard]] std::pair<double, double> phaseAt(double u) const;
    // The response worked out from the tables.
    [[nodiscard]] sdomain::Point computed(double frequency) const;

    Table levelPoints; // dB
    Table phasePoints; // degrees, unwrapped; a minimum phase spans the response grid too
    // The level's slopes past the measured range, dB per unit of ln f.
    OctaveChanges levelTails{};
    // A measured phase's slopes past the measured range, degrees per hertz; zero for a minimum
    // phase, which its table gives there.
    OctaveChanges phaseTails{};
    bool measuredPhase = false;
    // At each frequency of the response grid, where the curves and the band read it on every
    // change of the design: read once.
    std::vector<sdomain::Point> gridPoints;
};

} // namespace crossover
