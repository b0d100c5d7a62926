// What can fail with a reason a user must read: either a value, or the reason it could not be
// had (and, for what is read from a file, the line where that became clear).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace crossover {

struct Failure {
    std::string reason;                             // "no standard parts", "not a number"
    std::optional<std::size_t> line = std::nullopt; // 1-based, for what is read line by line
};

template <class T> class Result {
  public:
    Result(T value) : state(std::in_place_index<0>, std::move(value)) {} // NOLINT: implicit
    Result(Failure failure) : state(std::in_place_index<1>, std::move(failure)) {} // NOLINT

    [[nodiscard]] bool ok() const { return state.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T& value() const { return std::get<0>(state); }
    [[nodiscard]] const T& operator*() const { return value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    [[nodiscard]] const Failure& failure() const { return std::get<1>(state); }
    [[nodiscard]] const std::string& reason() const { return failure().reason; }

    friend bool operator==(const Result&, const Result&) = default;

  private:
    std::variant<T, Failure> state;
};

// What a writer gives: done, or the reason it could not write ("the folder is read-only").
using Saved = Result<std::monostate>;

} // namespace crossover
