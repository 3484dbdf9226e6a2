/*
 * Ties a light's two content keys to its members and registers the type.
 */
#include "engine/render/light_2d.h"

#include "engine/content/fields.h"

namespace Engine {

void Light2D::Describe(Fields<Light2D>& fields) {
  fields.Add("color", &Light2D::color);
  fields.Add("intensity", &Light2D::intensity);
}
ENGINE_REGISTER_TYPE(Light2D);

}  // namespace Engine
