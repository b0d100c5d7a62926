// Feeds arbitrary bytes to the frequency-response reader and checks what it promises: a refusal
// gives a reason (and, when it names a line, one the input has); an accepted response has finite,
// strictly ascending frequencies above zero with a finite level (and phase, when it has one) for
// each, at least the fewest points over at least the narrowest range; and the minimum phase of
// its level, at its own points and on the grid the driver curve reads it from, is finite.
#include "calc/drivers/driver_curve.h"
#include "calc/drivers/frd_reader.h"
#include "calc/drivers/minimum_phase.h"
#include "calc/frequencies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using crossover::DriverResponse;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "frd_fuzzer: %s\n", what);
    std::abort();
}

bool allFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void checkRefusal(const crossover::Failure& failure, std::string_view bytes) {
    if (failure.reason.empty()) {
        fail("a refusal without a reason");
    }
    if (failure.line) {
        const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        if (*failure.line == 0 || *failure.line > lines + 1) {
            fail("a refusal names a line the input does not have");
        }
    }
}

void checkResponse(const DriverResponse& response) {
    const auto& f = response.frequencies;
    if (f.size() < crossover::FewestResponsePoints) {
        fail("fewer points than the fewest accepted");
    }
    if (response.levelDb.size() != f.size() ||
        (response.hasPhase() && response.phaseDegrees.size() != f.size())) {
        fail("a frequency without its level or phase");
    }
    if (!allFinite(f) || !allFinite(response.levelDb) || !allFinite(response.phaseDegrees)) {
        fail("an accepted point is not finite");
    }
    if (f.front() <= 0.0 ||
        std::adjacent_find(f.begin(), f.end(), std::greater_equal<>()) != f.end()) {
        fail("accepted frequencies are not above zero and strictly ascending");
    }
    if (f.back() / f.front() < crossover::NarrowestResponseRatio) {
        fail("an accepted response spans less than the narrowest range");
    }

    if (!allFinite(crossover::minimumPhaseDegrees(f, response.levelDb, f))) {
        fail("the minimum phase at the measured points is not finite");
    }
    // The curve the acoustic response reads, with the minimum phase on its own grid, and
    // extended past the measured range to the grid's ends.
    const crossover::DriverCurve curve(response, true);
    for (const double frequency :
         {crossover::GridLowestFrequency, f.front(), std::sqrt(f.front() * f.back()), f.back(),
          crossover::GridHighestFrequency}) {
        const auto point = curve.pointAt(frequency);
        if (!std::isfinite(point.value.real()) || !std::isfinite(point.value.imag()) ||
            !std::isfinite(point.slope.real()) || !std::isfinite(point.slope.imag())) {
            fail("the driver curve is not finite on the response grid");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto response = crossover::readResponse(bytes, "fuzz.frd");
    if (response) {
        checkResponse(*response);
    } else {
        checkRefusal(response.failure(), bytes);
    }
    return 0;
}
