/*
 * Reads a design file's values, one helper per kind of value. Each helper finds a member by its
 * key, returns the caller's default when the member is missing or null, and otherwise checks its
 * type and range. A bad value throws a Refusal whose reason starts with the value's dotted path.
 * nesting and lineOf work on the raw bytes instead of parsed JSON. trimIn builds on flag and
 * numberIn, then adds the trim row's step check.
 */
#include "calc/export/design_json.h"

#include <algorithm>
#include <cmath>

namespace crossover::designjson {

std::string jsonNumber(double value) {
    return Json(value).dump();
}

int nesting(std::string_view bytes) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    // Counting stops once deepest passes DeepestNesting, so the result is at most DeepestNesting +
    // 1, which is still enough to refuse the file.
    for (std::size_t i = 0; i < bytes.size() && deepest <= DeepestNesting; ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped byte, so \" inside a string does not end it.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Only brackets outside strings reach here, so "[[[" written as a text adds no depth.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::size_t lineOf(std::string_view bytes, std::size_t offset) {
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(offset, bytes.size()));
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), end, '\n'));
}

std::string pathOf(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto& fields = object.get_ref<const Json::object_t&>();
    const auto found = fields.find(key);
    // A null member counts as missing, so "level_db": null takes the default.
    return found == fields.end() || found->second.is_null() ? nullptr : &found->second;
}

std::string boundText(double bound) {
    // Whole bounds print with no decimal point, so 2000.0 gives "2000"; 0.5 goes to jsonNumber.
    return bound == std::floor(bound) ? std::to_string(static_cast<long long>(bound))
                                      : jsonNumber(bound);
}

std::string rangeText(double low, double high) {
    return "a number from " + boundText(low) + " to " + boundText(high);
}

double numberIn(const Json& object, std::string_view key, const std::string& where, double low,
                double high, double otherwise) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return otherwise;
    }
    const std::string path = pathOf(where, key);
    if (!value->is_number()) {
        throw Refusal{path + " must be " + rangeText(low, high)};
    }
    const double number = value->get<double>();
    // NaN or infinity gets the same range message as an out-of-range number.
    if (!std::isfinite(number) || number < low || number > high) {
        throw Refusal{path + " must be " + rangeText(low, high)};
    }
    return number;
}

bool flag(const Json& object, std::string_view key, const std::string& where, bool otherwise) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return otherwise;
    }
    if (!value->is_boolean()) {
        throw Refusal{pathOf(where, key) + " must be true or false"};
    }
    return value->get<bool>();
}

double trimIn(const Json& way, const TrimRow& trim, const std::string& where) {
    if (trim.isSwitch()) {
        // A switch is stored as 1.0 or 0.0, and off when missing.
        return flag(way, trim.fileKey, where, false) ? 1.0 : 0.0;
    }
    const double value = numberIn(way, trim.fileKey, where, trim.lowest, trim.highest, 0.0);
    if (!trim.heldExactly(value)) {
        // A 12.9 given where decimals is 0 is refused as not a whole number; other rows name their
        // step as 1 / perUnit().
        const std::string kind = trim.decimals == 0
                                     ? "a whole number"
                                     : "a number in steps of " + boundText(1.0 / trim.perUnit());
        throw Refusal{pathOf(where, trim.fileKey) + " must be " + kind + " from " +
                      boundText(trim.lowest) + " to " + boundText(trim.highest) + ", not " +
                      jsonNumber(value)};
    }
    return value;
}

std::string textIn(const Json& object, std::string_view key, const std::string& where) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        throw Refusal{pathOf(where, key) + " must be a text"};
    }
    return value->get<std::string>();
}

} // namespace crossover::designjson
