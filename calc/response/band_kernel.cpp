#include "calc/response/band_kernel.h"

#include <algorithm>

namespace crossover::band {
namespace {

// Builds worked on together: a block's coefficients and sums stay in the first-level cache while
// every point of the grid passes over them.
constexpr std::size_t BlockBuilds = 128;

// (j omega)^k for k = 0, 1, ...: its real part for even k, its imaginary part for odd k, with the
// sign the powers of j give (1, j, -1, -j, ...).
std::array<double, MostWayTerms> powersOfJOmega(double omega) {
    constexpr std::size_t PowersOfJ = 4;
    std::array<double, MostWayTerms> powers{};
    double magnitude = 1.0;
    for (std::size_t k = 0; k < powers.size(); ++k) {
        powers[k] = k % PowersOfJ < 2 ? magnitude : -magnitude;
        magnitude *= omega;
    }
    return powers;
}

// One polynomial of Terms terms at j omega for a block of builds: re and im start from the
// constant term From leaves out (re0, 0) and gain coefficient k times (j omega)^k for k from From
// on, in that order, each build's sums held in registers.
template <std::size_t From, std::size_t Terms>
[[gnu::always_inline]] inline void addTerms(const std::array<const double*, MostWayTerms>& terms,
                                            const std::array<double, MostWayTerms>& jOmega,
                                            std::size_t first, std::size_t builds, double re0,
                                            double* re, double* im) {
    std::array<const double*, Terms> coefficients{};
    for (std::size_t k = From; k < Terms; ++k) {
        coefficients[k] = terms[k] + first;
    }
    for (std::size_t i = 0; i < builds; ++i) {
        double sumRe = re0;
        double sumIm = 0.0;
        for (std::size_t k = From; k < Terms; ++k) {
            if (k % 2 == 0) {
                sumRe += coefficients[k][i] * jOmega[k];
            } else {
                sumIm += coefficients[k][i] * jOmega[k];
            }
        }
        re[i] = sumRe;
        im[i] = sumIm;
    }
}

// The same for any number of terms a way can have, each count compiled on its own.
template <std::size_t From, std::size_t Terms = MostWayTerms>
[[gnu::always_inline]] inline void
addTerms(const std::array<const double*, MostWayTerms>& terms, std::size_t count,
         const std::array<double, MostWayTerms>& jOmega, std::size_t first, std::size_t builds,
         double re0, double* re, double* im) {
    if constexpr (Terms > From) {
        if (count == Terms) {
            addTerms<From, Terms>(terms, jOmega, first, builds, re0, re, im);
        } else {
            addTerms<From, Terms - 1>(terms, count, jOmega, first, builds, re0, re, im);
        }
    } else {
        std::fill_n(re, builds, re0);
        std::fill_n(im, builds, 0.0);
    }
}

// Every point for one block of builds. The block's sums live on the stack, where nothing the
// loops read can alias them, so the compiler works on as many builds at once as its registers
// hold.
template <bool ComplexNumerators>
[[gnu::always_inline]] inline void block(const BandInput& input, std::size_t first,
                                         std::size_t builds) {
    double denominatorRe[OutputWayCount][BlockBuilds];
    double denominatorIm[OutputWayCount][BlockBuilds];
    double numeratorRe[OutputWayCount][BlockBuilds];
    double numeratorIm[OutputWayCount][BlockBuilds];
    double power[BlockBuilds];
    double lowest[BlockBuilds];
    double highest[BlockBuilds];
    std::copy_n(input.lowest + first, builds, lowest);
    std::copy_n(input.highest + first, builds, highest);

    std::array<const double*, OutputWayCount> gains{};
    for (std::size_t w = 0; w < OutputWayCount; ++w) {
        gains[w] = input.ways[w].numerator[0] + first;
    }

    for (const PointFactors& point : input.points) {
        const auto jOmega = powersOfJOmega(point.omega);
        for (std::size_t w = 0; w < OutputWayCount; ++w) {
            const WayBuilds& way = input.ways[w];
            addTerms<1>(way.denominator, way.denominatorTerms, jOmega, first, builds, 1.0,
                        denominatorRe[w], denominatorIm[w]);
            if constexpr (ComplexNumerators) {
                std::array<const double*, MostWayTerms> terms{};
                std::copy(way.numerator.begin(), way.numerator.end(), terms.begin());
                addTerms<0>(terms, way.numeratorTerms, jOmega, first, builds, 0.0, numeratorRe[w],
                            numeratorIm[w]);
            }
        }
        // sum = sum of N_w / D_w = sum of N_w conj(D_w) |D_v|^2 |D_u|^2 / (|D_w|^2 |D_v|^2
        // |D_u|^2): one division per build.
        double factorRe[OutputWayCount];
        double factorIm[OutputWayCount];
        for (std::size_t w = 0; w < OutputWayCount; ++w) {
            factorRe[w] = point.factor[w].real();
            factorIm[w] = point.factor[w].imag();
        }
        for (std::size_t i = 0; i < builds; ++i) {
            double norms[OutputWayCount];
            double all = 1.0;
            for (std::size_t w = 0; w < OutputWayCount; ++w) {
                norms[w] = denominatorRe[w][i] * denominatorRe[w][i] +
                           denominatorIm[w][i] * denominatorIm[w][i];
                all *= norms[w];
            }
            const double reciprocal = 1.0 / all;
            double sumRe = 0.0;
            double sumIm = 0.0;
            for (std::size_t w = 0; w < OutputWayCount; ++w) {
                double re = 0.0;
                double im = 0.0;
                if constexpr (ComplexNumerators) {
                    re = numeratorRe[w][i] * factorRe[w] - numeratorIm[w][i] * factorIm[w];
                    im = numeratorRe[w][i] * factorIm[w] + numeratorIm[w][i] * factorRe[w];
                } else {
                    re = gains[w][i] * factorRe[w];
                    im = gains[w][i] * factorIm[w];
                }
                double scale = reciprocal;
                for (std::size_t v = 0; v < OutputWayCount; ++v) {
                    if (v != w) {
                        scale *= norms[v];
                    }
                }
                const double dr = denominatorRe[w][i];
                const double di = denominatorIm[w][i];
                sumRe += (re * dr + im * di) * scale;
                sumIm += (im * dr - re * di) * scale;
            }
            power[i] = sumRe * sumRe + sumIm * sumIm;
        }
        if (point.extremes) {
            for (std::size_t i = 0; i < builds; ++i) {
                const double level = power[i] * point.bufferPower;
                lowest[i] = std::min(lowest[i], level);
                highest[i] = std::max(highest[i], level);
            }
        }
        float* const row = input.powers + point.row * input.builds + first;
        for (std::size_t i = 0; i < builds; ++i) {
            row[i] = static_cast<float>(power[i]);
        }
    }
    std::copy_n(lowest, builds, input.lowest + first);
    std::copy_n(highest, builds, input.highest + first);
}

template <bool ComplexNumerators>
[[gnu::always_inline]] inline void blocks(const BandInput& input) {
    for (std::size_t first = 0; first < input.builds; first += BlockBuilds) {
        block<ComplexNumerators>(input, first, std::min(BlockBuilds, input.builds - first));
    }
}

bool complexNumerators(const BandInput& input) {
    return std::any_of(input.ways.begin(), input.ways.end(),
                       [](const WayBuilds& way) { return way.numeratorTerms > 1; });
}

// The same loops compiled for each instruction set; the processor's is picked at run time.
void sumBaseline(const BandInput& input) {
    complexNumerators(input) ? blocks<true>(input) : blocks<false>(input);
}

#if defined(__x86_64__)
constexpr bool X86 = true;

[[gnu::target("avx2")]] void sumAvx2(const BandInput& input) {
    complexNumerators(input) ? blocks<true>(input) : blocks<false>(input);
}

[[gnu::target("avx512f")]] void sumAvx512(const BandInput& input) {
    complexNumerators(input) ? blocks<true>(input) : blocks<false>(input);
}

bool runs(Arithmetic arithmetic) {
    switch (arithmetic) {
    case Arithmetic::Avx2:
        return __builtin_cpu_supports("avx2") != 0;
    case Arithmetic::Avx512:
        return __builtin_cpu_supports("avx512f") != 0;
    case Arithmetic::Baseline:
        break;
    }
    return true;
}
#else
constexpr bool X86 = false;

bool runs(Arithmetic arithmetic) {
    return arithmetic == Arithmetic::Baseline;
}
#endif

constexpr std::array AllArithmetic{Arithmetic::Baseline, Arithmetic::Avx2, Arithmetic::Avx512};

} // namespace

std::span<const Arithmetic> availableArithmetic() {
    static const auto available = [] {
        std::array<Arithmetic, AllArithmetic.size()> found{};
        std::size_t count = 0;
        for (const Arithmetic arithmetic : AllArithmetic) {
            if (runs(arithmetic)) {
                found[count++] = arithmetic;
            }
        }
        return std::pair{found, count};
    }();
    return std::span(available.first).first(available.second);
}

Arithmetic widestArithmetic() {
    return availableArithmetic().back();
}

std::string_view arithmeticName(Arithmetic arithmetic) {
    switch (arithmetic) {
    case Arithmetic::Avx2:
        return "AVX2";
    case Arithmetic::Avx512:
        return "AVX-512";
    case Arithmetic::Baseline:
        break;
    }
    return X86 ? "x86-64" : "portable";
}

void sumPowers(const BandInput& input, Arithmetic arithmetic) {
#if defined(__x86_64__)
    switch (arithmetic) {
    case Arithmetic::Avx2:
        sumAvx2(input);
        return;
    case Arithmetic::Avx512:
        sumAvx512(input);
        return;
    case Arithmetic::Baseline:
        break;
    }
#else
    (void)arithmetic;
#endif
    sumBaseline(input);
}

} // namespace crossover::band
