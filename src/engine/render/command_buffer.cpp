/*
 * Turns the recorded draws into a single pass of a temporary draw list and has the device execute
 * it before returning. The list borrows materials and properties by pointer from `draws`.
 */
#include "engine/render/command_buffer.h"

#include "engine/base/error.h"
#include "engine/render/graphics_device.h"

namespace Engine {

void CommandBuffer::Execute() const {
  if (!target || target->GetFormat() != TextureFormat::RenderTarget) {
    throw Error(ErrorKind::InvalidOperation, "\"" + name + "\" has no render target");
  }
  DrawList list;
  list.BeginPass({.target = target.get(),
                  .size = target->Size(),
                  .clear = clear,
                  .viewProjection = viewProjection});
  for (const MeshDraw& draw : draws) {
    const Mesh& mesh = Require(draw.mesh, "a mesh to draw");
    list.Add({.vertices = mesh.Vertices(),
              .triangles = At(mesh.subMeshes, static_cast<long long>(draw.subMesh)),
              .transform = draw.transform,
              .material = draw.material.get(),
              .properties = &draw.properties});
  }
  // Comes last, so a missing mesh or a bad submesh index is an error even without a device.
  if (GraphicsDevice* device = GraphicsDevice::Current()) device->Execute(list);
}

}  // namespace Engine
