#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/content/asset.h"
#include "engine/content/field_list.h"

namespace Engine {

/// How to make, load and clone one concrete `Authored` type. `TypeOf<T>()` answers it.
struct TypeInfo {
  const std::type_info& type;
  std::shared_ptr<Authored> (*create)();
  const FieldList& (*fields)();

  std::string Name() const;
  /// Fills `instance`, which is of this type, from a record that may also have a "type".
  void Read(Authored& instance, const AuthoredValue& record) const;
};

/// The types that content can name, by their simple names or, where those clash, "space.Name".
namespace Types {

/// Replaces an earlier type of that name, so that a module loaded again brings its own.
void Register(const TypeInfo& type);
/// The type that the record's "type" names, or `fallback` if it has no such member.
const TypeInfo& NamedBy(const AuthoredValue& record, const TypeInfo* fallback = nullptr);
/// Each type once, by the name that content gives it.
std::map<std::string, const TypeInfo*> All();

}  // namespace Types
}  // namespace Engine
