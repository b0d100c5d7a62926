#include "calc/drivers/minimum_phase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace crossover {
namespace {

using std::numbers::pi;

constexpr double NepersPerDecibel = std::numbers::ln10 / 20.0;
constexpr double DegreesPerRadian = 180.0 / pi;
// Where the series of chi_2 needs the Landen identity to converge quickly: e^-x <= sqrt 2 - 1.
const double LandenFrom = std::asinh(1.0);
constexpr double SeriesPrecision = 1e-17;

// Legendre's chi: chi_2(z) = sum over odd k of z^k / k^2, for 0 <= z <= sqrt 2 - 1.
double chi2(double z) {
    const double squared = z * z;
    double power = z;
    double sum = 0.0;
    for (double k = 1.0;; k += 2.0) {
        const double term = power / (k * k);
        sum += term;
        if (term <= SeriesPrecision * sum) {
            return sum;
        }
        power *= squared;
    }
}

// The integral of ln coth(|t| / 2) from 0 to x: odd in x, reaching pi^2 / 4 at infinity. With
// ln coth(t / 2) = 2 sum over odd k of e^-kt / k it is pi^2 / 4 - 2 chi_2(e^-x), and by Landen's
// identity -x ln tanh(x / 2) + 2 chi_2(tanh(x / 2)), the form for small x.
double kernelIntegral(double x) {
    const double magnitude = std::abs(x);
    if (magnitude == 0.0) {
        return 0.0;
    }
    double value = 0.0;
    if (magnitude >= LandenFrom) {
        value = pi * pi / 4.0 - 2.0 * chi2(std::exp(-magnitude));
    } else {
        const double t = std::tanh(magnitude / 2.0);
        value = -magnitude * std::log(t) + 2.0 * chi2(t);
    }
    return std::copysign(value, x);
}

// The value at ln f, linear between the points.
double valueAt(std::span<const double> lnF, std::span<const double> values, double u) {
    const auto upper = std::upper_bound(lnF.begin(), lnF.end(), u);
    const auto i = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
        upper - lnF.begin(), 1, static_cast<std::ptrdiff_t>(lnF.size()) - 1));
    const double share = (u - lnF[i - 1]) / (lnF[i] - lnF[i - 1]);
    return values[i - 1] + share * (values[i] - values[i - 1]);
}

} // namespace

OctaveChanges outermostOctaveChanges(std::span<const double> lnF, std::span<const double> values) {
    const double octave = std::numbers::ln2;
    return {valueAt(lnF, values, lnF.front() + octave) - values.front(),
            values.back() - valueAt(lnF, values, lnF.back() - octave)};
}

// phi(u0) = (1 / pi) integral of dA/du ln coth(|u - u0| / 2) du, A the level in nepers and u = ln
// f. With dA/du a constant s_k on each piece (and the tails' slopes beyond the ends), summed by
// parts: phi = (1 / pi) [(s_low + s_high) pi^2 / 4 + sum over the points of
// K(u_k - u0) (s_before - s_after)], K the kernel's integral.
std::vector<double> minimumPhaseDegrees(std::span<const double> frequencies,
                                        std::span<const double> levelDb,
                                        std::span<const double> at) {
    const std::size_t count = std::min(frequencies.size(), levelDb.size());
    if (count < 2) {
        return std::vector<double>(at.size(), 0.0);
    }
    std::vector<double> lnF(count);
    std::vector<double> nepers(count);
    for (std::size_t i = 0; i < count; ++i) {
        lnF[i] = std::log(frequencies[i]);
        nepers[i] = levelDb[i] * NepersPerDecibel;
    }
    const OctaveChanges tails = outermostOctaveChanges(lnF, nepers);
    const double lowTail = tails.low / std::numbers::ln2;
    const double highTail = tails.high / std::numbers::ln2;
    // The change of slope at each point.
    std::vector<double> bends(count);
    double before = lowTail;
    for (std::size_t i = 0; i < count; ++i) {
        const double after =
            i + 1 < count ? (nepers[i + 1] - nepers[i]) / (lnF[i + 1] - lnF[i]) : highTail;
        bends[i] = before - after;
        before = after;
    }

    std::vector<double> phases;
    phases.reserve(at.size());
    for (const double frequency : at) {
        const double u0 = std::log(frequency);
        double sum = (lowTail + highTail) * pi * pi / 4.0;
        for (std::size_t i = 0; i < count; ++i) {
            if (bends[i] != 0.0) {
                sum += kernelIntegral(lnF[i] - u0) * bends[i];
            }
        }
        phases.push_back(sum / pi * DegreesPerRadian);
    }
    return phases;
}

} // namespace crossover
