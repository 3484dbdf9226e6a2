/*
 * Converts the plain kinds of authored value to C++ values and back to JSON text: numbers, text,
 * vectors, colours, rectangles and the names of enumerations. Vectors go through two shared
 * helpers that treat each component as a value of its own, so it meets the same checks and the
 * same number format as a lone number. A value of the wrong shape fails on the authored value that
 * held it, while a number that JSON can't express throws when it is written.
 */
#include "engine/content/fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/text.h"

namespace Engine {
namespace {

// Components past the end of the list keep what `to` held: with `fewest` at 2, [3, 4] read into
// (0, 0, 7) gives (3, 4, 7). By default the count has to match exactly.
template <class Vector>
void ReadVector(const AuthoredValue& from, Vector& to, int fewest = Vector::length()) {
  const AuthoredItems items = from.Items();
  const auto count = static_cast<int>(items.size());
  if (count < fewest || count > Vector::length()) {
    from.Fail(Format("expected {0} numbers, found {1}", Vector::length(), count));
  }
  for (int i = 0; i < count; ++i) ReadAuthored(items[i], to[i]);
}

template <class Vector>
std::string WriteVector(const Vector& from) {
  std::vector<std::string> items;
  for (int i = 0; i < Vector::length(); ++i) items.push_back(WriteAuthored(from[i]));
  return WriteList(items);
}

template <class Number>
std::string WriteNumber(Number from) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(from)) {
    throw Error(ErrorKind::Format, Format("{0} has no form in authored content", from));
  }
  char digits[32];
  // `to_chars` gives the shortest digits that read back as the same `Number`, whatever the locale.
  // So the type matters: the float 0.1 becomes "0.1", but widened to double first it would gain a
  // tail of digits. A double needs at most 24 characters, which fit.
  return {digits, std::to_chars(digits, std::end(digits), from).ptr};
}

}  // namespace

void ReadAuthored(const AuthoredValue& from, bool& to) { to = from.AsBool(); }

void ReadAuthored(const AuthoredValue& from, float& to) {
  to = static_cast<float>(from.AsNumber());
}

void ReadAuthored(const AuthoredValue& from, double& to) { to = from.AsNumber(); }

void ReadAuthored(const AuthoredValue& from, std::string& to) { to = from.AsText(); }

void ReadAuthored(const AuthoredValue& from, Vec2& to) { ReadVector(from, to); }

void ReadAuthored(const AuthoredValue& from, Vec3& to) { ReadVector(from, to, 2); }

void ReadAuthored(const AuthoredValue& from, Vec4& to) { ReadVector(from, to); }

void ReadAuthored(const AuthoredValue& from, Vec2i& to) { ReadVector(from, to); }

void ReadAuthored(const AuthoredValue& from, Vec3i& to) { ReadVector(from, to, 2); }

void ReadAuthored(const AuthoredValue& from, Color& to) {
  if (from.IsList()) {
    // Starting from ones makes a colour of three numbers opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
    // 1).
    Vec4 channels(1);
    ReadVector(from, channels, 3);
    to = Color::From(channels);
    return;
  }
  const std::optional<Color> color = Color::Parse(from.AsText());
  if (!color) from.Fail(R"(expected a colour such as "#ff8800" or "#ff880080")");
  to = *color;
}

void ReadAuthored(const AuthoredValue& from, Rect& to) {
  // All four numbers are needed, and the rectangle changes only once they have all been read.
  const auto numbers = ReadAs<Vec4>(from);
  to = {numbers.x, numbers.y, numbers.z, numbers.w};
}

// Works in 64 bits so that one function serves every enumeration; the template that calls it casts
// back. An unknown name fails with the accepted ones listed.
std::int64_t ReadEnumValue(const AuthoredValue& from, const EnumNames& names) {
  const std::optional<std::int64_t> value = names.ValueOf(from.AsText());
  if (!value) from.Fail(Format("\"{0}\" is none of {1}", from.AsText(), Join(names.All(), ", ")));
  return *value;
}

FieldKind FieldKindOf(std::type_identity<bool> /*bool*/) { return {"true or false"}; }

FieldKind FieldKindOf(std::type_identity<float> /*number*/) { return {"number"}; }

FieldKind FieldKindOf(std::type_identity<double> /*number*/) { return {"number"}; }

FieldKind FieldKindOf(std::type_identity<std::string> /*text*/) { return {"text"}; }

FieldKind FieldKindOf(std::type_identity<Vec2> /*vector*/) { return {"[x, y]"}; }

FieldKind FieldKindOf(std::type_identity<Vec3> /*vector*/) { return {"[x, y] or [x, y, z]"}; }

FieldKind FieldKindOf(std::type_identity<Vec4> /*vector*/) { return {"[x, y, z, w]"}; }

FieldKind FieldKindOf(std::type_identity<Vec2i> /*vector*/) { return {"[x, y] of integers"}; }

FieldKind FieldKindOf(std::type_identity<Vec3i> /*vector*/) {
  return {"[x, y] or [x, y, z] of integers"};
}

FieldKind FieldKindOf(std::type_identity<Color> /*colour*/) { return {"colour"}; }

FieldKind FieldKindOf(std::type_identity<Rect> /*rectangle*/) { return {"[x, y, width, height]"}; }

FieldKind EnumKind(const EnumNames& names) { return {"one of " + Join(names.All(), ", ")}; }

std::string WriteAuthored(bool from) { return from ? "true" : "false"; }

std::string WriteAuthored(float from) { return WriteNumber(from); }

std::string WriteAuthored(double from) { return WriteNumber(from); }

// The library adds the quotes and escapes, and throws for text that is not valid UTF-8.
std::string WriteAuthored(const std::string& from) { return nlohmann::json(from).dump(); }

std::string WriteAuthored(Vec2 from) { return WriteVector(from); }

std::string WriteAuthored(Vec3 from) { return WriteVector(from); }

std::string WriteAuthored(Vec4 from) { return WriteVector(from); }

std::string WriteAuthored(Vec2i from) { return WriteVector(from); }

std::string WriteAuthored(Vec3i from) { return WriteVector(from); }

std::string WriteAuthored(Color from) {
  const Vec4 channels = from.ToVec4();
  const Vec4 bytes = glm::round(glm::clamp(channels, 0.0F, 1.0F) * 255.0F);
  // The hex form is used only when it loses nothing. A channel of 0.5 rounds to byte 128, and 128
  // / 255 is not 0.5, so that colour is written as a list. A channel above 1 is clamped and so
  // differs as well.
  if (bytes / 255.0F != channels) return WriteVector(channels);
  // Room for "#", eight digits and the terminator.
  char hex[10];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", static_cast<int>(bytes.r),
                static_cast<int>(bytes.g), static_cast<int>(bytes.b), static_cast<int>(bytes.a));
  // An opaque colour drops its last two digits: "#ff8800ff" becomes "#ff8800". The explicit string
  // matters, as a bare `char` pointer would choose the `bool` overload.
  return WriteAuthored(std::string(hex, bytes.a == 255 ? 7 : 9));
}

std::string WriteAuthored(Rect from) {
  return WriteVector(Vec4(from.x, from.y, from.width, from.height));
}

std::string WriteList(const std::vector<std::string>& items) {
  return "[" + Join(items, ", ") + "]";
}

std::string WriteRecord(const std::vector<std::string>& members) {
  return "{" + Join(members, ", ") + "}";
}

std::string WriteMember(const std::string& name, const std::string& value) {
  // The name is written as text too, so quotes within it are escaped.
  return WriteAuthored(name) + ": " + value;
}

std::string WriteAsset(const Asset* asset, const AssetKind& kind) {
  if (!asset) return "null";
  throw Error(ErrorKind::NotSupported,
              "a " + SimpleTypeName(kind.type) + " made in code has no address");
}

std::string WriteReference(const Object* object) {
  if (!object) return "null";
  throw Error(ErrorKind::NotSupported, "an object outside a template has no path");
}

}  // namespace Engine
