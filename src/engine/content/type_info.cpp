/*
 * Keeps one table from names to types, filled by registration and searched when a record names its
 * type. It stores pointers, so a registered `TypeInfo` has to stay alive.
 */
#include "engine/content/type_info.h"

#include <unordered_map>

#include "engine/base/type_name.h"
#include "engine/content/authored_value.h"

namespace Engine {
namespace {

std::unordered_map<std::string, const TypeInfo*>& Registered() {
  // Made on first use, so types can register during static initialisation in whatever order their
  // source files run.
  static std::unordered_map<std::string, const TypeInfo*> types;
  return types;
}

}  // namespace

std::string TypeInfo::Name() const { return SimpleTypeName(type); }

void TypeInfo::Read(Authored& instance, const AuthoredValue& record) const {
  // This cast yields the address of the whole object, which the fields need, even where `Authored`
  // is a base at another offset.
  fields().Read(dynamic_cast<void*>(&instance), record, {"type"});
}

void Types::Register(const TypeInfo& type) {
  Registered()[type.Name()] = &type;
  Registered()[FullTypeName(type.type)] = &type;
}

const TypeInfo& Types::NamedBy(const AuthoredValue& record, const TypeInfo* fallback) {
  if (fallback && !record.Find("type")) return *fallback;
  const AuthoredValue name = record.Member("type");
  const auto found = Registered().find(name.AsText());
  if (found == Registered().end()) name.Fail("unknown type \"" + name.AsText() + "\"");
  return *found->second;
}

std::map<std::string, const TypeInfo*> Types::All() {
  std::map<std::string, const TypeInfo*> all;
  for (const auto& [name, type] : Registered()) {
    // Of two types that share a simple name, the later one holds it and the earlier is listed by
    // its full name.
    if (name == FullTypeName(type->type) && Registered().at(type->Name()) != type) all[name] = type;
    if (name == type->Name()) all[name] = type;
  }
  return all;
}

}  // namespace Engine
