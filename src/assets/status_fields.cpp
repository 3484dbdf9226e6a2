/*
 * Looks up members of a JSON object and converts them leniently. The readers go through `Find`,
 * which throws for a record that is no object, and mostly fall back on the text form of a value,
 * so 5 and "5" read alike.
 */
#include "assets/status_fields.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/error.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework::StatusFields {
namespace {

using Engine::Json;

[[noreturn]] void ThrowBadField(const std::string& name, const std::string& problem) {
  throw Engine::Error(Engine::ErrorKind::Format, "status document: \"" + name + "\" " + problem);
}

}  // namespace

// Null means that the member is absent; a JSON null is found and gives a pointer to it.
const Json* Find(const Json& record, const std::string& name) {
  if (!record.is_object()) ThrowBadField(name, "must be a member of an object");
  const auto found = record.find(name);
  return found == record.end() ? nullptr : &*found;
}

std::string RequiredText(const Json& record, const std::string& name) {
  if (!Find(record, name)) ThrowBadField(name, "is missing");
  return Text(record, name);
}

std::string Text(const Json& record, const std::string& name) {
  const Json* value = Find(record, name);
  if (!value || value->is_null()) return {};
  return value->is_string() ? value->get<std::string>() : value->dump();
}

bool Flag(const Json& record, const std::string& name) {
  const Json* value = Find(record, name);
  if (!value) return false;
  // Any number but 0 is true. An explicit null becomes "" below and throws, unlike a missing
  // member.
  if (value->is_number()) return *value != 0;
  const std::string text = Engine::Trim(Text(record, name));
  if (Engine::EqualsIgnoreCase(text, "true")) return true;
  if (Engine::EqualsIgnoreCase(text, "false")) return false;
  ThrowBadField(name, "is not a boolean");
}

std::int64_t Integer(const Json& record, const std::string& name) {
  const Json* value = Find(record, name);
  if (!value) return 0;
  // Rounds fractions, so 2.6 gives 3. The bound keeps `llrint` within 64 bits; larger floats go on
  // to the text parser.
  if (value->is_number_float() && std::abs(value->get<double>()) < 0x1p63) {
    return std::llrint(value->get<double>());
  }
  if (const auto number = Engine::ParseInt64(Text(record, name))) return *number;
  ThrowBadField(name, "is not an integer");
}

}  // namespace Quarn::GameFramework::StatusFields
