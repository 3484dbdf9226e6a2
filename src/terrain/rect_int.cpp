#include "terrain/rect_int.h"

#include "engine/content/fields.h"

namespace Zelt::SimBuildSystemV2 {

RectInt RectInt::FromMinMax(std::int64_t xMin, std::int64_t yMin, std::int64_t xMax,
                            std::int64_t yMax) {
  return {static_cast<int>(xMin), static_cast<int>(yMin), static_cast<int>(xMax - xMin),
          static_cast<int>(yMax - yMin)};
}

void ReadAuthored(const Engine::AuthoredValue& from, RectInt& to) {
  const auto numbers = Engine::ReadAs<std::vector<int>>(from);
  if (numbers.size() != 4) from.Fail("expected [x, y, width, height]");
  to = {numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace Zelt::SimBuildSystemV2
