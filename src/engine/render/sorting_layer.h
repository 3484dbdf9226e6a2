#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class AuthoredValue;
struct FieldKind;

/// One of the app's sorting layers, authored by its name. A greater one is drawn later.
struct SortingLayer {
  /// Its place in the app's list, counted from "Default".
  int id = 0;

  /// "Default" where the app has none of that name.
  static SortingLayer Named(std::string_view name);

  /// Empty where the app has no such layer.
  std::string Name() const;
  auto operator<=>(const SortingLayer&) const = default;
};

/// An unknown name fails.
void ReadAuthored(const AuthoredValue& from, SortingLayer& to);
FieldKind FieldKindOf(std::type_identity<SortingLayer> /*layer*/);
std::string WriteAuthored(SortingLayer from);

}  // namespace Engine
