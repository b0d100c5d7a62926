// A driver's response between its measured points, as the acoustic response reads it: level and
// unwrapped phase linear in ln f, the phase the file's own or the minimum phase of the level, and
// nothing outside the points' range (what was not measured is not made up).
#pragma once

#include "calc/drivers/driver_response.h"
#include "calc/s_domain.h"

#include <complex>
#include <optional>
#include <vector>

namespace crossover {

// The minimum phase is computed at this many points a decade over the measured range, and read
// between them like a measured phase.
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

    // The driver's response at a frequency and its slope d/ds, which the group delay needs;
    // nothing outside the measured range.
    [[nodiscard]] std::optional<sdomain::Point> pointAt(double frequency) const;

  private:
    // Values linear in ln f between points.
    struct Table {
        std::vector<double> lnF;
        std::vector<double> values;
        // The value at ln f and its slope against ln f there; ln f within the table's range.
        [[nodiscard]] std::pair<double, double> at(double u) const;
    };
    static Table phaseTable(const DriverResponse& response, bool minimumPhase,
                            const Table& levelPoints);
    // The response read between the points.
    [[nodiscard]] std::optional<sdomain::Point> between(double frequency) const;

    Table levelPoints; // dB
    Table phasePoints; // degrees, unwrapped
    // At each frequency of the response grid, where the curves and the band read it on every
    // change of the design: read once.
    std::vector<std::optional<sdomain::Point>> gridPoints;
};

} // namespace crossover
