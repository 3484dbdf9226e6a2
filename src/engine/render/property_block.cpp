/*
 * Gives each property name a number, and keeps a block's values in a vector sorted by those
 * numbers, so that Set and Find can use a binary search. ReadAuthored fills a block from a record
 * by way of ReadValue, which picks the kind of value from the authored form alone.
 */
#include "engine/render/property_block.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/error.h"
#include "engine/content/fields.h"

namespace Engine {
namespace {

PropertyBlock::Value ReadValue(const AuthoredValue& from) {
  if (from.IsNumber()) return ReadAs<float>(from);
  if (from.IsText() && from.AsText().starts_with('#')) return ReadAs<Color>(from).ToVec4();
  if (!from.IsList()) return ReadAs<std::shared_ptr<Texture>>(from);
  // A list that does not have four items is read as a Vec3 and gets a w of 0, so [1, 2, 3] becomes
  // (1, 2, 3, 0).
  return from.Items().size() == 4 ? ReadAs<Vec4>(from) : Vec4(ReadAs<Vec3>(from), 0);
}

/// So that a name is looked up without being copied.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>()(name);
  }
};

}  // namespace

// Numbers follow the order in which names are first used, so they may differ between runs and must
// not be stored.
PropertyId::PropertyId(std::string_view name) {
  static std::unordered_map<std::string, int, NameHash, std::equal_to<>> numbers;
  auto known = numbers.find(name);
  // The size is taken before the insertion, so the first name gets 0 and the next 1.
  if (known == numbers.end()) known = numbers.emplace(name, numbers.size()).first;
  number_ = known->second;
}

void PropertyBlock::Set(PropertyId id, Value value) {
  const auto place = std::ranges::lower_bound(entries_, id, {}, &Entry::first);
  if (place != entries_.end() && place->first == id) {
    place->second = std::move(value);
  } else {
    // Inserting at the lower bound keeps the entries sorted, without which Find would miss some.
    entries_.emplace(place, id, std::move(value));
  }
}

const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
  const auto place = std::ranges::lower_bound(entries_, id, {}, &Entry::first);
  return place != entries_.end() && place->first == id ? &place->second : nullptr;
}

void ReadAuthored(const AuthoredValue& from, PropertyBlock& to) {
  // The record replaces what the block held, and is not merged into it.
  to.Clear();
  for (const auto& [name, value] : from.Members()) to.Set(PropertyId(name), ReadValue(value));
}

FieldKind FieldKindOf(std::type_identity<PropertyBlock> /*block*/) {
  return {"record of numbers, colours, [x, y, z], [x, y, z, w] and texture addresses"};
}

std::string WriteAuthored(const PropertyBlock& from) {
  if (from != PropertyBlock()) {
    throw Error(ErrorKind::NotSupported, "the names of a filled property block are not kept");
  }
  return "{}";
}

}  // namespace Engine
