/*
 * Shared helpers for output stages: the transfer function of a circuit at its parts' values, part
 * references and drawing captions, and the list of series values within a range from which stage
 * parts are picked.
 */
#include "calc/stages/stage.h"

#include "calc/stages/stage_values.h"
#include "calc/value_format.h"

namespace crossover {

sdomain::Rational OpAmpCircuit::nominal() const {
    // Values are gathered in the order of parts, since each transfer function reads them by
    // position.
    std::vector<double> values;
    values.reserve(parts.size());
    for (const StagePart& part : parts) {
        values.push_back(part.value);
    }
    return transfer(values);
}

std::string stagePartReference(const StagePart& part, char wayLetter) {
    std::string reference(part.role);
    reference += wayLetter;
    // Number 0 marks a part that comes once per way, so it gets no number: "RgH", against "RtH1".
    if (part.number > 0) {
        reference += std::to_string(part.number);
    }
    return reference;
}

std::string stagePartCaption(const StagePart& part, char wayLetter, std::size_t alike,
                             std::string_view decimalSeparator) {
    std::string reference = stagePartReference(part, wayLetter);
    // For several alike stages an en dash and the count follow the first reference: "RtH1" becomes
    // "RtH1–2".
    if (alike > 1) {
        reference += "\u2013" + std::to_string(alike);
    }
    const ValueText text = valueText(part.value, part.partKind(), decimalSeparator);
    return reference + " " + text.number + " " + std::string(text.unit);
}

std::vector<double> valuesWithin(Series series, const PartRange& range) {
    std::vector<double> values;
    // Starts at the decade of the lowest value (1e3 gives exponent 3) and runs while 10^exponent ≤
    // highest, so the top decade, 100e3, is included.
    for (int exponent = static_cast<int>(std::floor(std::log10(range.lowest)));
         std::pow(10.0, exponent) <= range.highest; ++exponent) {
        for (const double digits : seriesValues(series)) {
            // The series' digits times a power of ten, rebuilt through the nearest standard value
            // so that it reads exactly as the bill of materials prints it.
            const double value =
                nearestStandardValue(digits * std::pow(10.0, exponent), series)->value;
            // The value is nudged by a relative 1e-12 each way, so a value at a range end that
            // rounding pushed just outside still counts.
            if (range.holds(value * (1.0 + 1e-12)) || range.holds(value * (1.0 - 1e-12))) {
                values.push_back(value);
            }
        }
    }
    return values;
}

} // namespace crossover
