// Transfer functions as polynomials in s: building them from admittances, and their value, slope,
// level, phase and group delay at a frequency. The response's pieces all work in these terms.
#pragma once

#include "calc/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace crossover::sdomain {

// Coefficients of s^0, s^1, ...: a resistor's admittance is {1/R, 0}, a capacitor's {0, C}.
template <std::size_t N> using Polynomial = std::array<double, N>;

template <std::size_t A, std::size_t B>
constexpr Polynomial<std::max(A, B)> add(const Polynomial<A>& a, const Polynomial<B>& b) {
    Polynomial<std::max(A, B)> sum{};
    for (std::size_t i = 0; i < A; ++i) {
        sum[i] += a[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        sum[i] += b[i];
    }
    return sum;
}

template <std::size_t A, std::size_t B>
constexpr Polynomial<A + B - 1> multiply(const Polynomial<A>& a, const Polynomial<B>& b) {
    Polynomial<A + B - 1> product{};
    for (std::size_t i = 0; i < A; ++i) {
        for (std::size_t j = 0; j < B; ++j) {
            product[i + j] += a[i] * b[j];
        }
    }
    return product;
}

template <std::size_t N> constexpr Polynomial<N - 1> derivative(const Polynomial<N>& p) {
    Polynomial<N - 1> slope{};
    for (std::size_t i = 1; i < N; ++i) {
        slope[i - 1] = static_cast<double>(i) * p[i];
    }
    return slope;
}

// A cell's transfer (and the buffer's) as numerator over denominator: with a feed resistance the
// cell's determinant can reach the third order; every numerator is at most second order.
inline constexpr std::size_t NumeratorTerms = 3;
inline constexpr std::size_t DenominatorTerms = 4;
struct Rational {
    Polynomial<NumeratorTerms> numerator;
    Polynomial<DenominatorTerms> denominator;
};

// omega^0 ... omega^3 at one frequency: enough for any polynomial here.
using Powers = std::array<double, DenominatorTerms>;

[[nodiscard]] inline Powers powersAt(double frequency) {
    const double omega = 2.0 * std::numbers::pi * frequency;
    return {1.0, omega, omega * omega, omega * omega * omega};
}

// p(j omega) for a polynomial of N terms whose coefficients lie `stride` apart: the powers of j
// cycle through 1, j, -1, -j.
template <std::size_t N>
std::complex<double> valueAt(const double* coefficients, std::size_t stride, const Powers& omega) {
    static_assert(N <= DenominatorTerms);
    constexpr std::size_t PowersOfJ = 4;
    double real = 0.0;
    double imaginary = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        const double term = coefficients[i * stride] * omega[i];
        switch (i % PowersOfJ) {
        case 0:
            real += term;
            break;
        case 1:
            imaginary += term;
            break;
        case 2:
            real -= term;
            break;
        default:
            imaginary -= term;
            break;
        }
    }
    return {real, imaginary};
}

template <std::size_t N> std::complex<double> valueAt(const Polynomial<N>& p, const Powers& omega) {
    return valueAt<N>(p.data(), 1, omega);
}

// a b written out: the library's product also rescues infinities and NaNs, a branch that keeps
// the compiler from working on several of the band's builds at once.
[[nodiscard]] inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// a / b without the library's general complex division.
[[nodiscard]] inline std::complex<double> divide(std::complex<double> a, std::complex<double> b) {
    return times(a, std::conj(b)) / std::norm(b);
}

// A transfer function's value at s = j omega and its slope dH/ds there, which the group delay
// needs; a cascade multiplies them by the product rule.
struct Point {
    std::complex<double> value;
    std::complex<double> slope;
};

[[nodiscard]] inline Point operator*(const Point& a, const Point& b) {
    return {a.value * b.value, a.slope * b.value + a.value * b.slope};
}

[[nodiscard]] inline Point operator+(const Point& a, const Point& b) {
    return {a.value + b.value, a.slope + b.slope};
}

[[nodiscard]] inline Point pointAt(const Rational& r, const Powers& omega) {
    const auto n = valueAt(r.numerator, omega);
    const auto d = valueAt(r.denominator, omega);
    const auto dn = valueAt(derivative(r.numerator), omega);
    const auto dd = valueAt(derivative(r.denominator), omega);
    return {divide(n, d), divide(dn * d - n * dd, d * d)};
}

// A numerator over a denominator, evaluated but not divided: a cascade multiplies both.
struct Fraction {
    std::complex<double> numerator;
    std::complex<double> denominator;
};

[[nodiscard]] inline Fraction fractionAt(const Rational& r, const Powers& omega) {
    return {valueAt(r.numerator, omega), valueAt(r.denominator, omega)};
}

[[nodiscard]] inline Fraction operator*(const Fraction& a, const Fraction& b) {
    return {times(a.numerator, b.numerator), times(a.denominator, b.denominator)};
}

[[nodiscard]] inline std::complex<double> quotient(const Fraction& f) {
    return divide(f.numerator, f.denominator);
}

// The formulas here speak of decibels and degrees in these units.
using units::DecibelsPerBel;
using units::DegreesPerTurn;

[[nodiscard]] inline double powerDb(double power) {
    return DecibelsPerBel * std::log10(power);
}

[[nodiscard]] inline double levelDb(std::complex<double> value) {
    return powerDb(std::norm(value));
}

[[nodiscard]] inline double degrees(double radians) {
    return radians * (DegreesPerTurn / 2.0) / std::numbers::pi;
}

// dphi/domega = Re(H'(s) / H(s)) at s = j omega; the group delay is its negative.
[[nodiscard]] inline double groupDelay(const Point& point) {
    return -std::real(divide(point.slope, point.value));
}

} // namespace crossover::sdomain
