/*
 * Gives every cell the same authored look, and maps sprite points by scale, turn and offset.
 */
#include "engine/tilemap/tile.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/content/fields.h"
#include "engine/render/sprite.h"

namespace Engine {

void TileTransform::Describe(Fields<TileTransform>& fields) {
  fields.Add("offset", &TileTransform::offset);
  fields.Add("angle", &TileTransform::angle);
  fields.Add("scale", &TileTransform::scale);
}

Vec2 TileTransform::Apply(Vec2 point) const {
  point *= scale;
  if (angle == 0) return point + offset;
  const Vec2 xAxis(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
  // The second axis is the first turned by a quarter. With angle 90, scale 2 and offset (1, 0),
  // the point (1, 0) goes to (2, 0), (0, 2) and then (1, 2).
  return point.x * xAxis + point.y * Vec2(-xAxis.y, xAxis.x) + offset;
}

void Tile::Describe(Fields<Tile>& fields) {
  fields.Add("sprite", &Tile::sprite);
  fields.Add("color", &Tile::color);
  fields.Add("transform", &Tile::transform);
  fields.Add("flags", &Tile::flags);
  fields.Add("colliderKind", &Tile::colliderKind);
}
ENGINE_REGISTER_TYPE(Tile);

TileData Tile::GetTileData(Vec3i /*cell*/, const Tilemap& /*tilemap*/) const {
  // Filled by position, so the order must match the fields of TileData.
  return {sprite, color, transform, flags, colliderKind};
}

}  // namespace Engine
