#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

class AuthoredValue;
struct FieldKind;

/// The index of one of the app's object layers; -1 when it has none of that name.
int LayerByName(std::string_view name);
/// The layer that an authored name stands for; an unknown one fails.
int ReadLayer(const AuthoredValue& name);

/// A set of object layers, authored as a list of their names.
struct LayerMask {
  std::uint32_t bits = 0;

  static constexpr LayerMask All() { return {~0U}; }

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1) != 0; }
  bool operator==(const LayerMask&) const = default;
};

void ReadAuthored(const AuthoredValue& from, LayerMask& to);
FieldKind FieldKindOf(std::type_identity<LayerMask> /*mask*/);
/// The names of the app's layers that it holds.
std::string WriteAuthored(LayerMask from);

}  // namespace Engine
