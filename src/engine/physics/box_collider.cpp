#include "engine/physics/box_collider.h"

#include "engine/scene/scene_object.h"

namespace Engine {

void BoxCollider::Describe(Fields<BoxCollider>& fields) {
  fields.Add("center", &BoxCollider::center);
  fields.Add("size", &BoxCollider::size);
}
ENGINE_REGISTER_TYPE(BoxCollider);

Bounds BoxCollider::WorldBounds() const {
  return Bounds::Around(center, size).Transformed(GetTransform().LocalToWorld());
}

}  // namespace Engine
