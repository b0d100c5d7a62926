// three_drivers: writes to standard output a design file whose ways have the tests' three
// modelled drivers (a tweeter, a midrange and a woofer, 1,000 points each from 10 Hz to 40 kHz,
// with their phase) and whose boxes are empty, for the typing benchmark's Acoustic case to open
// and type into.
#include "calc/export/design_file.h"
#include "tests/calc/driver_models.h"

#include <array>
#include <cstddef>
#include <iostream>

int main() {
    constexpr std::size_t DriverPoints = 1000;
    constexpr double LowestHertz = 10.0;
    constexpr double HighestHertz = 40e3;
    const std::array models{&pellix_test::Tweeter, &pellix_test::Midrange, &pellix_test::Woofer};
    const std::array names{"tweeter.frd", "midrange.frd", "woofer.frd"};
    const auto frequencies = pellix_test::logSpaced(LowestHertz, HighestHertz, DriverPoints);
    crossover::DesignDocument document;
    for (std::size_t w = 0; w < models.size(); ++w) {
        document.drivers[w] = {models[w]->response(frequencies, true, names[w]), false};
    }
    std::cout << crossover::designText(document);
    return 0;
}
