#include "engine/content/fields.h"

#include "engine/base/format.h"
#include "engine/base/text.h"

namespace Engine {
namespace {

template <class Vector>
void ReadVector(const AuthoredValue& from, Vector& to, int fewest = Vector::length()) {
  const std::vector<AuthoredValue> items = from.Items();
  const auto count = static_cast<int>(items.size());
  if (count < fewest || count > Vector::length()) {
    from.Fail(Format("expected {0} numbers, found {1}", Vector::length(), count));
  }
  for (int i = 0; i < count; ++i) ReadAuthored(items[i], to[i]);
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
  const auto numbers = ReadAs<Vec4>(from);
  to = {numbers.x, numbers.y, numbers.z, numbers.w};
}

std::int64_t ReadEnumValue(const AuthoredValue& from, const EnumNames& names) {
  const std::optional<std::int64_t> value = names.ValueOf(from.AsText());
  if (!value) from.Fail(Format("\"{0}\" is none of {1}", from.AsText(), Join(names.All(), ", ")));
  return *value;
}

}  // namespace Engine
