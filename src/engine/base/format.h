#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/date_time.h"
#include "engine/base/enum_names.h"

namespace Engine {

/// One argument of composite formatting. Booleans read True and False, enumerations by name, and
/// an absent value is the empty text.
class FormatArg {
 public:
  FormatArg() = default;
  FormatArg(std::string text) : value_(std::move(text)) {}
  FormatArg(std::string_view text) : value_(std::string(text)) {}
  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArg(float number) : value_(number) {}
  FormatArg(double number) : value_(number) {}
  FormatArg(DateTime moment) : value_(moment) {}
  FormatArg(std::same_as<bool> auto flag) : value_(Word{flag ? "True" : "False"}) {}
  FormatArg(NamedEnum auto value) : value_(Word{EnumName(value)}) {}

  template <std::integral T>
    requires(!std::same_as<T, bool>)
  FormatArg(T number)
      : value_(Integer{static_cast<std::uint64_t>(number), number < T{}, sizeof(T)}) {}

  template <class T>
    requires requires(const T& value) { value.ToString(); }
  FormatArg(const T& value) : value_(Word{value.ToString()}) {}

  template <class T>
  FormatArg(const std::optional<T>& value) : FormatArg(value ? FormatArg(*value) : FormatArg()) {}

  template <glm::length_t Length, class T>
  FormatArg(const glm::vec<Length, T>& vector) {
    std::string text;
    for (glm::length_t i = 0; i < Length; ++i) {
      text += (i == 0 ? "(" : ", ") + FormatArg(vector[i]).Text(std::integral<T> ? "" : "F2");
    }
    value_ = Word{text + ")"};
  }

  /// The value in `format`: D, F, N, P or X with a digit count, zeros such as "00" or "0.##", or
  /// a date pattern. Values that are neither numbers nor dates ignore it.
  std::string Text(std::string_view format = {}) const;
  /// Whether the value was given as text, rather than turned into it.
  bool IsText() const { return std::holds_alternative<std::string>(value_); }

 private:
  struct Word {
    std::string text;
  };
  struct Integer {
    std::uint64_t bits;
    bool negative;
    std::size_t bytes;
  };

  static std::string IntegerText(Integer number, std::string_view format);

  std::variant<Word, std::string, Integer, float, double, DateTime> value_;
};

using FormatArgs = std::vector<FormatArg>;

/// Fills the holes "{index[,alignment][:format]}" of `pattern`; "{{" and "}}" stand for braces.
/// A malformed pattern or an index without an argument is a format error.
std::string FormatWith(std::string_view pattern, const FormatArgs& args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatWith(pattern, {FormatArg(args)...});
}

/// The walk behind `FormatWith`, for patterns whose holes are named otherwise than by index.
std::string FillHoles(
    std::string_view pattern,
    const std::function<std::string(std::string_view name, std::string_view format)>& fill);

}  // namespace Engine
