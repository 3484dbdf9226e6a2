#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/outline.h"
#include "engine/scene/component.h"

namespace Engine {

/// An area in its object's xy plane, for picking and overlap tests. Nothing is simulated.
class Collider2D : public Component {
 public:
  /// Moves the shape within its object's space.
  Vec2 offset;
  /// Gives its shape to the composite collider of its body, in place of being hit itself.
  bool usedByComposite = false;

  static void Describe(Fields<Collider2D>& fields);

  /// Without the offset.
  virtual Outline Shape() const = 0;
  Outline WorldShape() const;
  /// Flat, at the z of its object.
  Bounds WorldBounds() const;
  bool OverlapPoint(Vec2 world) const { return Encloses(WorldShape(), world); }

 private:
  void OnEnable() override;
  void OnDisable() override;
  bool RunsInEditMode() const override { return true; }
};

/// Until it is given paths, it has the outline of the sprite that its object shows.
class PolygonCollider2D final : public Collider2D {
 public:
  std::optional<Outline> paths;

  static void Describe(Fields<PolygonCollider2D>& fields);

  Outline Shape() const override;

 private:
  mutable std::weak_ptr<Sprite> tracedSprite_;
  mutable Outline traced_;
};

/// Holds together the colliders on and below its object, down to the next body.
class Body2D final : public Component {
  bool AllowsMultiple() const override { return false; }
};

/// The outline of those colliders of its object's body that are `usedByComposite`.
class CompositeCollider2D final : public Collider2D {
 public:
  /// Unites them, inactive ones included; the shape stays as it is until the next call. Without a
  /// body on its object it is a null-reference error.
  void GenerateGeometry();

  Outline Shape() const override { return outline_; }

 private:
  Outline outline_;
};

namespace Physics2D {

/// Every enabled collider that a ray along z through `point` hits, in the order of their enabling.
std::vector<Ref<Collider2D>> RaycastAll(Vec2 point);

}  // namespace Physics2D
}  // namespace Engine
