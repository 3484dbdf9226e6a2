/*
 * Matches the members of an authored record to a type's fields by name and hands each value to its
 * field, which stores it in the owner. Reading follows the record, so a field that the record
 * leaves out keeps the value it had. Copying and writing follow the list instead, in the order of
 * adding.
 */
#include "engine/content/field_list.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/content/authored_value.h"
#include "engine/content/content_problems.h"
#include "engine/content/fields.h"

namespace Engine {

Field& Field::Formerly(std::string name) {
  names.push_back(std::move(name));
  return *this;
}

Field& Field::Within(double least, double largest) {
  limits.least = least;
  limits.largest = largest;
  return *this;
}

Field& Field::Longest(std::size_t items) {
  limits.longest = items;
  return *this;
}

Field& FieldList::Add(std::unique_ptr<Field> field, std::vector<std::string> names) {
  field->names = std::move(names);
  // Each field has its own allocation, so the reference handed back for chaining stays good as the
  // list grows.
  return *fields_.emplace_back(std::move(field));
}

const Field* FieldList::Find(const std::string& name) const {
  for (const auto& field : fields_) {
    if (std::ranges::count(field->names, name) > 0) return field.get();
  }
  return nullptr;
}

void FieldList::Read(void* owner, const AuthoredValue& record,
                     std::initializer_list<std::string_view> reserved) const {
  Read(owner, record, std::span(reserved.begin(), reserved.size()));
}

void FieldList::Read(void* owner, const AuthoredValue& record,
                     std::span<const std::string_view> reserved) const {
  for (const auto& [name, value] : record.Members()) {
    if (std::ranges::count(reserved, name) > 0) continue;
    ContentProblems::Recover([&] {
      const Field* field = Find(name);
      // `Fail` has to leave by throwing, since the next line uses `field`.
      if (!field) value.Fail("unknown field \"" + name + "\"");
      if (field->limits.Any()) value.Limit(field->limits);
      try {
        field->Read(owner, value);
      } catch (const std::bad_alloc&) {
        value.FailForMemory();
      }
    });
  }
}

void FieldList::Copy(void* owner, void* original, const CloneMap& clones) const {
  for (const auto& field : fields_) field->Copy(owner, original, clones);
}

std::string FieldList::Write(const void* owner) const {
  std::vector<std::string> members;
  // The first name is the present one, so content read under a former name is written back under
  // the new.
  for (const auto& field : fields_)
    members.push_back(WriteMember(field->names.front(), field->Write(owner)));
  return WriteRecord(members);
}

}  // namespace Engine
