#pragma once

#include <memory>
#include <typeinfo>

#include "engine/content/asset.h"
#include "engine/content/type_info.h"

namespace Engine {

/// A kind of asset that is asked for, and the ways to read one. `KindOf<T>()` answers it.
struct AssetKind {
  const std::type_info& type;
  bool (*accepts)(Asset& asset);
  /// Null unless the kind has a `FromFile`.
  std::shared_ptr<Asset> (*fromFile)(const AssetFile& file) = nullptr;
  /// What a record without a "type" is; null when the kind is abstract or has no `Describe`.
  const TypeInfo* described = nullptr;

  /// The value of an asset field: null, an address, or a record in place.
  std::shared_ptr<Asset> Read(const AuthoredValue& value) const;

  /// The two steps of reading a record: a blank asset of its type, and then its fields.
  std::shared_ptr<Asset> CreateFor(const AuthoredValue& record) const;
  void Fill(Asset& asset, const AuthoredValue& record) const;
};

template <class T>
const AssetKind& KindOf();

}  // namespace Engine
