#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/content/authored_value.h"

namespace Engine {

class FieldList;

/// From each object being cloned to its clone.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// A type with a `Describe` of its own that is authored as a record in place, not named by "type".
struct RecordType {
  const std::type_info& type;
  const FieldList& (*fields)();
  /// One whose fields hold their defaults.
  std::shared_ptr<const void> (*blank)();
};

/// How the values of a field are authored, for the reference of authored types.
struct FieldKind {
  FieldKind(std::string text, std::vector<const RecordType*> records = {})
      : text(std::move(text)), records(std::move(records)) {}

  /// As a content author reads it: "number", "list of `Placement`".
  std::string text;
  /// The records that its values are made of.
  std::vector<const RecordType*> records;
};

/// One authored field of a type. `owner` points at an instance of exactly that type.
class Field {
 public:
  virtual ~Field() = default;

  /// Its name, then the names that it had before.
  std::vector<std::string> names;

  /// What content may give it, for a field whose value sizes what the player makes of it. A
  /// value past them is refused before it is read.
  ValueLimits limits;

  /// Lets content that still uses `name` load into this field.
  Field& Formerly(std::string name);
  /// Holds each number of its value within [least, largest].
  Field& Within(double least, double largest);
  /// Holds each list and text of its value to `items` items or bytes.
  Field& Longest(std::size_t items);

  virtual void Read(void* owner, const AuthoredValue& value) const = 0;
  virtual void Copy(void* owner, void* original, const CloneMap& clones) const = 0;
  /// Writes as many of the numbers as the field has. False if it is not made of numbers.
  virtual bool Animate(void* owner, Vec4 numbers) const = 0;

  virtual FieldKind Kind() const = 0;
  /// Its value in `owner`, as the JSON that content would write for it.
  virtual std::string Write(const void* owner) const = 0;
};

/// The authored fields of a type.
class FieldList {
 public:
  Field& Add(std::unique_ptr<Field> field, std::vector<std::string> names);
  const std::vector<std::unique_ptr<Field>>& All() const { return fields_; }
  /// Null when no field has or had that name.
  const Field* Find(const std::string& name) const;

  /// Fills the fields that `record` names. A member that is neither a field nor `reserved` fails.
  void Read(void* owner, const AuthoredValue& record,
            std::initializer_list<std::string_view> reserved = {}) const;
  void Read(void* owner, const AuthoredValue& record,
            std::span<const std::string_view> reserved) const;
  /// References to what has a clone come to refer to that clone.
  void Copy(void* owner, void* original, const CloneMap& clones) const;
  /// Every field, as a record in JSON.
  std::string Write(const void* owner) const;

 private:
  std::vector<std::unique_ptr<Field>> fields_;
};

}  // namespace Engine
