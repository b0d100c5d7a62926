// Feeds arbitrary bytes as box texts to both operations of every section and checks that each
// caption is a plain number: an optional leading minus, digits, and the separator exactly once.
#include "calc/section_calculator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool isPlainNumber(std::string_view caption, std::string_view separator) {
    const auto at = caption.find(separator);
    if (at == std::string_view::npos || caption.find(separator, at + 1) != std::string_view::npos) {
        return false;
    }
    std::string_view digits = caption.substr(0, at);
    if (!digits.empty() && digits.front() == '-') {
        digits.remove_prefix(1);
        // A minus sign stands only before a value that is not zero.
        if (caption.size() == separator.size() + 1) {
            return false;
        }
    }
    const std::string_view fraction = caption.substr(at + separator.size());
    for (const auto part : {digits, fraction}) {
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
    }
    return fraction.empty() || fraction.back() != '0';
}

void check(const crossover::SectionCaptions& captions, std::string_view separator) {
    if (!isPlainNumber(captions.echo, separator)) {
        std::abort();
    }
    for (const auto& output : captions.outputs) {
        if (!isPlainNumber(output, separator)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first zero byte splits the input into the component text and the frequency text.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view component = input.substr(0, split);
    const std::string_view frequency =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    for (const std::string_view separator : {".", ",", "\xD9\xAB"}) {
        for (const auto& section : crossover::SectionTable) {
            const auto edited = crossover::componentEdited(section.id, component, separator);
            check(edited, separator);
            for (const auto& output : edited.outputs) {
                if (output != separator) {
                    std::abort(); // a component change always zeroes the results
                }
            }
            check(crossover::frequencyEdited(section.id, component, frequency, separator),
                  separator);
        }
    }
    return 0;
}
