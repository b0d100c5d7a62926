// Reading a design file's values: each one found by its key, checked against what it may hold,
// and refused with the place it stands in the file ("ways.High.level_db must be ...").
#pragma once

#include "calc/trims.h"

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace crossover::designjson {

using Json = nlohmann::json;

// Deeper nesting than this is refused before parsing: a design is four levels deep.
inline constexpr int DeepestNesting = 16;

// Why a file is refused, before the file's name is put in front.
struct Refusal {
    std::string reason;
};

// The deepest nesting of arrays and objects in a text, strings skipped; stops counting past
// DeepestNesting.
[[nodiscard]] int nesting(std::string_view bytes);
[[nodiscard]] std::size_t lineOf(std::string_view bytes, std::size_t offset);
// Where a value stands in the file, for the messages: "ways.High.level_db".
[[nodiscard]] std::string pathOf(const std::string& where, std::string_view key);
// The member `key` of an object, if it is there and not null.
[[nodiscard]] const Json* member(const Json& object, std::string_view key);
// A bound as the messages write it: "-30", "2000", "0.5".
[[nodiscard]] std::string boundText(double bound);
// A number the file writes as it writes every number.
[[nodiscard]] std::string jsonNumber(double value);
// A number within a range, or `otherwise` when missing; anything else is refused.
[[nodiscard]] double numberIn(const Json& object, std::string_view key, const std::string& where,
                              double low, double high, double otherwise);
// true or false, or `otherwise` when missing; anything else is refused.
[[nodiscard]] bool flag(const Json& object, std::string_view key, const std::string& where,
                        bool otherwise);
// A trim of a way, at its default when missing: in its row's range and, for a number, a value
// the Drivers tab's control holds as it is (12 µs, not 12.9 µs, which the tab would show as 12).
[[nodiscard]] double trimIn(const Json& way, const TrimRow& trim, const std::string& where);
// A text, empty when missing; anything else is refused.
[[nodiscard]] std::string textIn(const Json& object, std::string_view key,
                                 const std::string& where);

// One of the words a table gives, or `otherwise` when missing; anything else is refused.
template <class Value, std::size_t N>
Value wordIn(const Json& object, std::string_view key, const std::string& where,
             const std::array<std::pair<Value, std::string_view>, N>& words, Value otherwise) {
    const Json* value = member(object, key);
    if (value == nullptr) {
        return otherwise;
    }
    std::string allowed;
    for (const auto& [known, word] : words) {
        if (value->is_string() && value->get_ref<const std::string&>() == word) {
            return known;
        }
        allowed += (allowed.empty() ? "\"" : " or \"") + std::string(word) + "\"";
    }
    throw Refusal{pathOf(where, key) + " must be " + allowed};
}

} // namespace crossover::designjson
