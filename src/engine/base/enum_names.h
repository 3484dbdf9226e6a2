#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

/// The names of an enumeration's values, by which formatting and authored content know them.
class EnumNames {
 public:
  template <class Enum>
  EnumNames(std::string_view commaSeparated, std::initializer_list<Enum> values)
      : names_(SplitNames(commaSeparated)) {
    for (Enum value : values) values_.push_back(static_cast<std::int64_t>(value));
  }

  /// A value without a name answers its digits.
  std::string NameOf(std::int64_t value) const;
  std::optional<std::int64_t> ValueOf(std::string_view name) const;
  const std::vector<std::string>& All() const { return names_; }

 private:
  static std::vector<std::string> SplitNames(std::string_view commaSeparated);

  std::vector<std::string> names_;
  std::vector<std::int64_t> values_;
};

template <class Enum>
concept NamedEnum = std::is_enum_v<Enum> && requires(Enum value) { NamesOf(value); };

template <NamedEnum Enum>
std::string EnumName(Enum value) {
  return NamesOf(value).NameOf(static_cast<std::int64_t>(value));
}

}  // namespace Engine

/// Names the values of `Enum`. Stands after the enumeration, in its namespace.
#define ENGINE_ENUM_NAMES(Enum, ...)                                     \
  [[maybe_unused]] inline const ::Engine::EnumNames& NamesOf(Enum) {     \
    using enum Enum;                                                     \
    static const ::Engine::EnumNames names(#__VA_ARGS__, {__VA_ARGS__}); \
    return names;                                                        \
  }                                                                      \
  static_assert(::Engine::NamedEnum<Enum>)
