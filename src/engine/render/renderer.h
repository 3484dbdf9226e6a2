#pragma once

#include <memory>
#include <vector>

#include "engine/base/active_list.h"
#include "engine/render/draw_list.h"
#include "engine/render/sortable.h"

namespace Engine {

class Camera;

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
ENGINE_ENUM_NAMES(MaskInteraction, None, VisibleInsideMask, VisibleOutsideMask);

/// A component that draws while it is enabled. A kind of renderer says where it is and adds its
/// triangles to a list; culling, ordering, masking and batching are done for it:
///
///     void Submit(DrawList& list) override {
///       Draw draw = NewDraw();
///       draw.vertices = vertices_;
///       draw.triangles = triangles_;
///       list.Add(draw);
///     }
class Renderer : public Sortable {
 public:
  /// One for each sub-mesh; where one is missing, the default is used.
  std::vector<std::shared_ptr<Material>> materials;
  /// Overrides the properties of its materials; empty where it overrides none.
  PropertyBlock propertyBlock;
  MaskInteraction maskInteraction = MaskInteraction::None;

  static void Describe(Fields<Renderer>& fields);
  static ActiveList<Renderer>& AllEnabled();

  /// Null when it has none at that index.
  std::shared_ptr<Material> GetMaterial(std::size_t index = 0) const;
  /// Replaces its first material.
  void SetMaterial(std::shared_ptr<Material> material);

  /// Around all that it draws, in the space of its object.
  virtual Bounds LocalBounds() const = 0;
  Bounds WorldBounds() const;

  /// By default: whether the camera sees its object's layer.
  virtual bool IsSeenBy(const Camera& camera) const;
  /// An overlay is drawn after all cameras, and its world is the screen in pixels.
  virtual bool IsOverlay() const { return false; }
  /// Adds what it draws, back to front. It must not change the scene.
  virtual void Submit(DrawList& list) = 0;

 protected:
  /// A draw with its transform, material and property block, and no geometry yet.
  Draw NewDraw(std::size_t materialIndex = 0) const;

  // A subclass that overrides these calls them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
