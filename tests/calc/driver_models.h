// Drivers modelled as products of first- and second-order sections with a sensitivity, and
// written as frequency-response files or responses: the tests' measured drivers, made here rather
// than measured.
#pragma once

#include "calc/drivers/driver_response.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace pellix_test {

struct Section {
    enum Kind { HighPass2, LowPass2, LowPass1 } kind;
    double frequency;
    double q = 1.0;
};

struct DriverModel {
    double sensitivityDb;
    std::vector<Section> sections;

    [[nodiscard]] std::complex<double> at(double frequency) const {
        const std::complex<double> s(0.0, frequency);
        std::complex<double> h = std::pow(10.0, sensitivityDb / 20.0);
        for (const Section& section : sections) {
            const double w = section.frequency;
            const auto denominator2 = s * s + s * w / section.q + w * w;
            switch (section.kind) {
            case Section::HighPass2:
                h *= s * s / denominator2;
                break;
            case Section::LowPass2:
                h *= w * w / denominator2;
                break;
            case Section::LowPass1:
                h *= w / (s + w);
                break;
            }
        }
        return h;
    }
    [[nodiscard]] double levelDb(double frequency) const {
        return 20.0 * std::log10(std::abs(at(frequency)));
    }
    // The analytic phase in degrees, unwrapped as the sections add it.
    [[nodiscard]] double phaseDegrees(double frequency) const {
        double phase = 0.0;
        const std::complex<double> s(0.0, frequency);
        for (const Section& section : sections) {
            const double w = section.frequency;
            const auto denominator2 = s * s + s * w / section.q + w * w;
            switch (section.kind) {
            case Section::HighPass2:
                phase += 180.0 - std::arg(denominator2) * 180.0 / std::numbers::pi;
                break;
            case Section::LowPass2:
                phase -= std::arg(denominator2) * 180.0 / std::numbers::pi;
                break;
            case Section::LowPass1:
                phase -= std::arg(s + w) * 180.0 / std::numbers::pi;
                break;
            }
        }
        return phase;
    }

    // The model at these frequencies, with its phase or without.
    [[nodiscard]] crossover::DriverResponse response(const std::vector<double>& frequencies,
                                                     bool withPhase, std::string name) const {
        crossover::DriverResponse r{std::move(name), frequencies, {}, {}};
        for (const double f : frequencies) {
            r.levelDb.push_back(levelDb(f));
            if (withPhase) {
                r.phaseDegrees.push_back(phaseDegrees(f));
            }
        }
        return r;
    }
};

// The three drivers: a tweeter of 91 dB (second order at 1 kHz, Q 0.9; first-order
// low-pass at 30 kHz), a midrange of 88 dB (second order at 150 Hz, Q 0.8; second-order low-pass
// at 8 kHz, Q 0.7) and a woofer of 87 dB (second order at 40 Hz, Q 0.7; second-order low-pass at
// 2.5 kHz, Q 0.6).
inline const DriverModel Tweeter{91.0,
                                 {{Section::HighPass2, 1000.0, 0.9}, {Section::LowPass1, 30e3}}};
inline const DriverModel Midrange{
    88.0, {{Section::HighPass2, 150.0, 0.8}, {Section::LowPass2, 8000.0, 0.7}}};
inline const DriverModel Woofer{
    87.0, {{Section::HighPass2, 40.0, 0.7}, {Section::LowPass2, 2500.0, 0.6}}};

// Frequencies evenly spaced in ln f, both ends included.
inline std::vector<double> logSpaced(double lowest, double highest, std::size_t count) {
    std::vector<double> f(count);
    for (std::size_t i = 0; i < count; ++i) {
        f[i] = lowest *
               std::pow(highest / lowest, static_cast<double>(i) / static_cast<double>(count - 1));
    }
    return f;
}

// The model as a ".frd" file's text: a comment line, then "frequency level phase" a line.
inline std::string frdText(const DriverModel& model, const std::vector<double>& frequencies) {
    std::string text = "* modelled driver\n";
    char line[96];
    for (const double f : frequencies) {
        std::snprintf(line, sizeof line, "%.6g %.6g %.6g\n", f, model.levelDb(f),
                      std::remainder(model.phaseDegrees(f), 360.0));
        text += line;
    }
    return text;
}

} // namespace pellix_test
