/*
 * Samples a list of timed keys, and reads and writes its authored form. Sample needs the keys in
 * order of time, which ReadAuthored enforces for authored ones.
 */
#include "engine/animation/curve.h"

#include <algorithm>

#include "engine/content/fields.h"

namespace Engine {

void Curve::Describe(Fields<Curve>& fields) {
  fields.Add("ease", &Curve::ease);
  fields.Add("keys", &Curve::keys);
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  return {Ease::InOut, {{startTime, Vec4(startValue)}, {endTime, Vec4(endValue)}}};
}

Vec4 Curve::Sample(float time) const {
  if (keys.empty()) return {};
  // Finds the first key later than `time`. Two keys may share a time to make a jump: at that
  // moment the second already counts. Since last.time <= time < next->time, the division below
  // never has a gap of zero.
  const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const Key& last = *(next - 1);
  // With a linear ease and the keys [0, 1] and [0.5, 2], a time of 0.25 is halfway and gives 1.5.
  return glm::mix(last.value, next->value,
                  Eased(ease, (time - last.time) / (next->time - last.time)));
}

FieldKind FieldKindOf(std::type_identity<std::vector<Curve::Key>> /*keys*/) {
  return {"list of [time, number] or [time, x, y, z, w], by rising time"};
}

std::string WriteAuthored(const std::vector<Curve::Key>& from) {
  std::vector<std::vector<float>> keys;
  for (const Curve::Key& key : from) {
    keys.push_back({key.time, key.value.x});
    // Four equal numbers are written as one, which reads back the same: [0.5, 2, 2, 2, 2] becomes
    // [0.5, 2].
    if (key.value != Vec4(key.value.x))
      keys.back().insert(keys.back().end(), {key.value.y, key.value.z, key.value.w});
  }
  return WriteAuthored(keys);
}

void ReadAuthored(const AuthoredValue& from, std::vector<Curve::Key>& to) {
  to.clear();
  for (const AuthoredValue& item : from.Items()) {
    auto numbers = ReadAs<std::vector<float>>(item);
    if (numbers.size() < 2 || numbers.size() > 5) item.Fail("expected a time and 1 to 4 numbers");
    if (!to.empty() && numbers[0] < to.back().time) item.Fail("the keys' times must rise");
    // A single number fills all four places, while two or three are followed by zeros: [0, 3]
    // gives 3, 3, 3, 3 and [0, 3, 4] gives 3, 4, 0, 0.
    numbers.resize(5, numbers.size() == 2 ? numbers[1] : 0);
    to.push_back({numbers[0], {numbers[1], numbers[2], numbers[3], numbers[4]}});
  }
}

}  // namespace Engine
