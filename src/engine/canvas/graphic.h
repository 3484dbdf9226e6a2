#pragma once

#include <memory>

#include "engine/canvas/canvas_mesh.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/material.h"

namespace Engine {

class Canvas;

/// Something that a canvas draws and that the pointer can hit: as it stands, a rectangle of one
/// colour. Its mesh is rebuilt only after something has marked it dirty.
class Graphic : public RectComponent, public IResizeListener {
 public:
  bool raycastTarget = true;

  static void Describe(Fields<Graphic>& fields);

  Color GetColor() const { return color_; }
  void SetColor(Color color);
  /// Its own, else a default one, which reads the alpha texture if it has one.
  const std::shared_ptr<Material>& GetMaterial() const;
  /// The material's, else white.
  virtual std::shared_ptr<Texture> MainTexture() const;

  /// The root canvas above it; empty when there is none.
  Ref<Canvas> GetCanvas() const;

  void MarkMeshDirty() { meshDirty_ = true; }
  /// The mesh, and the layout that it takes part in.
  void MarkAllDirty();
  /// As it was last built.
  const CanvasMesh& GetMesh() const { return mesh_; }
  /// What it is drawn with besides its material: "_AlphaTex", where it has an alpha texture.
  const PropertyBlock& Properties() const { return properties_; }
  /// For its canvas, of which one unit is `pixelScale` pixels. Called in each frame that draws it.
  void RebuildIfDirty(float pixelScale);

  /// Whether the pointer hits it at a point inside its rectangle.
  virtual bool IsHitAt(Vec2 /*local*/) const { return true; }

  void OnLoaded() override { MarkAllDirty(); }

 protected:
  float PixelScale() const { return pixelScale_; }

  /// Adds to an empty mesh.
  virtual void PopulateMesh(CanvasMesh& mesh);

  // A subclass that overrides these calls them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Null unless the alpha of what it shows is kept apart from the colours.
  virtual std::shared_ptr<Texture> AlphaTexture() const { return nullptr; }
  /// Asked in each frame that draws the mesh as it was built; false has it built again.
  virtual bool MeshStaysValid() { return true; }

  void OnResized() override { MarkMeshDirty(); }

  Color color_ = Color::White();
  std::shared_ptr<Material> material_;
  CanvasMesh mesh_;
  PropertyBlock properties_;
  float pixelScale_ = 1;
  bool meshDirty_ = true;
};

/// Changes the mesh of the graphic on its object, each time that is built.
class MeshEffect : public RectComponent {
 public:
  virtual void ModifyMesh(CanvasMesh& mesh) = 0;

  Ref<Graphic> GetGraphic() const;
  /// Call it after changing a field.
  void MarkMeshDirty() const;

  void OnLoaded() override { MarkMeshDirty(); }

 protected:
  void OnEnable() override { MarkMeshDirty(); }

 private:
  void OnDisable() override { MarkMeshDirty(); }

  mutable Ref<Graphic> graphic_;
};

}  // namespace Engine
