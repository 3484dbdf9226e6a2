/*
 * Builds rectangles from their bounds and converts them to and from their authored list of four
 * integers.
 */
#include "terrain/rect_int.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

RectInt RectInt::FromMinMax(std::int64_t xMin, std::int64_t yMin, std::int64_t xMax,
                            std::int64_t yMax) {
  // Sizes are subtracted in 64 bits and only then narrowed: bounds 2, 3, 5, 7 give width 3 and
  // height 4.
  return {static_cast<int>(xMin), static_cast<int>(yMin), static_cast<int>(xMax - xMin),
          static_cast<int>(yMax - yMin)};
}

void ReadAuthored(const Engine::AuthoredValue& from, RectInt& to) {
  const auto numbers = Engine::ReadAs<std::vector<int>>(from);
  if (numbers.size() != 4) from.Fail("expected [x, y, width, height]");
  to = {numbers[0], numbers[1], numbers[2], numbers[3]};
}

Engine::FieldKind FieldKindOf(std::type_identity<RectInt> /*rectangle*/) {
  return {"[x, y, width, height] of integers"};
}

std::string WriteAuthored(RectInt from) {
  // Keeps the order that ReadAuthored expects.
  return Engine::WriteAuthored(std::vector<int>{from.x, from.y, from.width, from.height});
}

}  // namespace Zelt::SimBuildSystemV2
