#pragma once

#include <memory>

#include "engine/base/ref.h"
#include "engine/render/renderer.h"

namespace Engine {

/// Holds the mesh of its object.
class MeshFilter final : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  static void Describe(Fields<MeshFilter>& fields);

 private:
  bool AllowsMultiple() const override { return false; }
};

/// Draws each sub-mesh of its object's `MeshFilter` with the material of the same index.
class MeshRenderer final : public Renderer {
 public:
  Bounds LocalBounds() const override;
  void Submit(DrawList& list) override;

 private:
  const Mesh* FindMesh() const;

  mutable Ref<MeshFilter> filter_;
};

}  // namespace Engine
