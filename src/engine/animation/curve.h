#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/animation/ease.h"
#include "engine/base/math.h"

namespace Engine {

template <class T>
class Fields;
class AuthoredValue;
struct FieldKind;

/// Up to four numbers that change over time: {"ease": "InOut", "keys": [[0, 1], [0.5, 2]]}.
struct Curve {
  /// Authored as the time and then the numbers. A single number stands for all four.
  struct Key {
    float time = 0;
    Vec4 value;
  };

  /// From each key to the next.
  Ease ease = Ease::Linear;
  /// By rising time.
  std::vector<Key> keys;

  static void Describe(Fields<Curve>& fields);
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  /// Before the first key and after the last it stays at their values; without keys it is zero.
  Vec4 Sample(float time) const;
  float Evaluate(float time) const { return Sample(time).x; }
};

void ReadAuthored(const AuthoredValue& from, std::vector<Curve::Key>& to);
FieldKind FieldKindOf(std::type_identity<std::vector<Curve::Key>> /*keys*/);
std::string WriteAuthored(const std::vector<Curve::Key>& from);

}  // namespace Engine
