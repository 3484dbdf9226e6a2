/*
 * Describes the box's centre and size by name and registers the type; nothing collides here.
 */
#include "engine/physics/box_collider.h"

#include "engine/content/fields.h"

namespace Engine {

void BoxCollider::Describe(Fields<BoxCollider>& fields) {
  fields.Add("center", &BoxCollider::center);
  fields.Add("size", &BoxCollider::size);
}
ENGINE_REGISTER_TYPE(BoxCollider);

}  // namespace Engine
