#pragma once

#include <compare>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace Engine {

class AuthoredValue;
struct FieldKind;

/// The name of a shader's uniform, as a number. Keep one to spare the lookup of the name.
class PropertyId {
 public:
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  explicit PropertyId(std::string_view name);

  auto operator<=>(const PropertyId&) const = default;

 private:
  int number_;
};

/// Values for a shader's uniforms, by name. Authored as a record of numbers, colours ("#rrggbb"),
/// vectors of two to four numbers, and textures.
class PropertyBlock {
 public:
  using Value = std::variant<float, Vec4, std::vector<Vec4>, std::shared_ptr<Texture>>;

  void Set(PropertyId id, Value value);
  void Set(PropertyId id, Color color) { Set(id, color.ToVec4()); }
  void Clear() { entries_.clear(); }

  bool IsEmpty() const { return entries_.empty(); }
  bool Has(PropertyId id) const { return Find(id) != nullptr; }
  /// Null when it is not set.
  const Value* Find(PropertyId id) const;

  // What is not set, or is of another kind, is zero or null.
  float GetFloat(PropertyId id) const { return As<float>(Find(id)); }
  Vec4 GetVector(PropertyId id) const { return As<Vec4>(Find(id)); }
  Color GetColor(PropertyId id) const { return Color::From(GetVector(id)); }
  std::vector<Vec4> GetVectors(PropertyId id) const { return As<std::vector<Vec4>>(Find(id)); }
  std::shared_ptr<Texture> GetTexture(PropertyId id) const {
    return As<std::shared_ptr<Texture>>(Find(id));
  }

  template <class T>
  static T As(const Value* value) {
    const T* held = std::get_if<T>(value);
    return held ? *held : T();
  }

  bool operator==(const PropertyBlock&) const = default;

 private:
  using Entry = std::pair<PropertyId, Value>;

  std::vector<Entry> entries_;  // sorted by id
};

void ReadAuthored(const AuthoredValue& from, PropertyBlock& to);
FieldKind FieldKindOf(std::type_identity<PropertyBlock> /*block*/);
/// Only an empty one has a form here, since the names of properties are not kept.
std::string WriteAuthored(const PropertyBlock& from);

}  // namespace Engine
