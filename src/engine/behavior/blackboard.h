#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/content/fields.h"

namespace Engine {

/// The named variables of a behaviour graph. Each keeps the kind that it was declared with:
/// `3`, `0.5`, `true`, `"text"`, or `{"enum": "Mood", "value": "Calm"}`, which is an integer.
class Blackboard {
 public:
  using Value = std::variant<int, float, bool, std::string>;

  /// Lets graphs declare variables of an enumeration.
  static void RegisterEnum(const std::string& name, const EnumNames& names);
  static Value ReadValue(const AuthoredValue& from);

  void Declare(const std::string& name, Value value) { variables_[name] = std::move(value); }
  const Value& Get(const std::string& name) const;
  /// False, and no change, unless there is a variable of that name and kind.
  bool Set(const std::string& name, Value value);

 private:
  std::map<std::string, Value> variables_;
};

/// A field of a node: unbound, a constant, or bound to a variable as `{"variable": "name"}`.
template <class T>
struct BlackboardField {
  std::optional<T> constant;
  std::string variable;

  std::optional<T> ValueOn(const Blackboard& blackboard) const {
    return variable.empty() ? constant : std::get<T>(blackboard.Get(variable));
  }
};

/// The name in a binding, which must be that of a variable of the same kind as `like`.
std::string ReadBinding(const AuthoredValue& from, const Blackboard::Value& like);

template <class T>
void ReadAuthored(const AuthoredValue& from, BlackboardField<T>& to) {
  if (from.IsRecord()) {
    to.variable = ReadBinding(from, T{});
  } else {
    ReadAuthored(from, to.constant);
  }
}

template <class T>
FieldKind FieldKindOf(std::type_identity<BlackboardField<T>> /*field*/) {
  FieldKind kind = KindOfValue<std::optional<T>>();
  kind.text += R"(, or {"variable": name})";
  return kind;
}

template <class T>
std::string WriteAuthored(const BlackboardField<T>& from) {
  if (from.variable.empty()) return WriteAuthored(from.constant);
  return R"({"variable": )" + WriteAuthored(from.variable) + "}";
}

}  // namespace Engine
