/*
 * Leaves the mesh empty, so the graphic has nothing to draw.
 */
#include "ui/widgets/empty_graphic.h"

#include "engine/content/fields.h"

namespace Quarn::GameFramework {

ENGINE_REGISTER_TYPE(EmptyGraphic);

void EmptyGraphic::PopulateMesh(Engine::CanvasMesh& /*mesh*/) {}

}  // namespace Quarn::GameFramework
