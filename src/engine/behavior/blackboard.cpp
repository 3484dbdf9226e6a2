/*
 * Reads variables from authored values and holds each to the kind it was declared with. The
 * variant's index stands for the kind: ReadBinding compares it while a graph is read and Set when
 * a value changes, so a bound BlackboardField can take its value out by type.
 */
#include "engine/behavior/blackboard.h"

#include <utility>

#include "engine/base/error.h"

namespace Engine {
namespace {

std::map<std::string, const EnumNames*>& Enums() {
  static std::map<std::string, const EnumNames*> enums;
  return enums;
}

int ReadEnumVariable(const AuthoredValue& from) {
  from.AllowOnly({"enum", "value"});
  const std::string name = from.Member("enum").AsText();
  // Checked first, because the operator[] below would insert a null pointer for an unknown name.
  if (!Enums().contains(name)) from.Fail("unknown enumeration \"" + name + "\"");
  return static_cast<int>(ReadEnumValue(from.Member("value"), *Enums()[name]));
}

}  // namespace

void Blackboard::RegisterEnum(const std::string& name, const EnumNames& names) {
  // Only the address is kept, so the names must live as long as graphs are read.
  Enums()[name] = &names;
}

Blackboard::Value Blackboard::ReadValue(const AuthoredValue& from) {
  if (from.IsRecord()) return ReadEnumVariable(from);
  if (from.IsText()) return from.AsText();
  // Must come before the test for numbers: a variable declared as 3 is an int, and Set then
  // refuses 3.5F.
  if (from.IsInteger()) return ReadAs<int>(from);
  if (from.IsNumber()) return ReadAs<float>(from);
  return from.AsBool();
}

const Blackboard::Value& Blackboard::Get(const std::string& name) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) throw Error(ErrorKind::MissingKey, "no variable \"" + name + "\"");
  return found->second;
}

bool Blackboard::Set(const std::string& name, Value value) {
  const auto found = variables_.find(name);
  if (found == variables_.end() || found->second.index() != value.index()) return false;
  found->second = std::move(value);
  return true;
}

std::string ReadBinding(const AuthoredValue& from, const Blackboard::Value& like) {
  from.AllowOnly({"variable"});
  std::string name = from.Member("variable").AsText();
  const std::optional<AuthoredValue> variables = from.Top().Find("variables");
  const std::optional<AuthoredValue> declared = variables ? variables->Find(name) : std::nullopt;
  if (!declared) from.Fail("unknown variable \"" + name + "\"");
  // An enumeration is read as an int, so an int field can be bound to one.
  if (Blackboard::ReadValue(*declared).index() != like.index()) {
    from.Fail("the variable \"" + name + "\" is of another kind");
  }
  return name;
}

}  // namespace Engine
