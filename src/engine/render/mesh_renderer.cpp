/*
 * Submits the mesh of the object's `MeshFilter`, one draw for each sub-mesh, with bounds and
 * drawing both going through `FindMesh`.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/scene_object.h"

namespace Engine {

void MeshFilter::Describe(Fields<MeshFilter>& fields) { fields.Add("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER_TYPE(MeshFilter);
ENGINE_REGISTER_TYPE(MeshRenderer);

Bounds MeshRenderer::LocalBounds() const {
  const Mesh* mesh = FindMesh();
  return mesh ? mesh->LocalBounds() : Bounds{};
}

void MeshRenderer::Submit(DrawList& list) {
  const Mesh* mesh = FindMesh();
  // Testing `mesh` first keeps a null one from being read, and nothing is then submitted.
  for (std::size_t i = 0; mesh && i < mesh->subMeshes.size(); ++i) {
    Draw draw = NewDraw(i);
    draw.vertices = mesh->Vertices();
    draw.triangles = mesh->subMeshes[i];
    list.Add(draw);
  }
}

const Mesh* MeshRenderer::FindMesh() const {
  // Null for a missing filter and for a filter without a mesh, so callers need one check.
  return Owner().GetCached(filter_) ? filter_->mesh.get() : nullptr;
}

}  // namespace Engine
