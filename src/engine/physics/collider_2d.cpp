/*
 * Finds the colliders under a point. Each kind supplies an outline in its object's space, which
 * the base class shifts by the offset and carries into the world for the hit test. Enabling and
 * disabling keep a shared list up to date, and `RaycastAll` walks it. A composite has an empty
 * outline until `GenerateGeometry` is called.
 */
#include "engine/physics/collider_2d.h"

#include "engine/base/active_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

ActiveList<Collider2D>& EnabledColliders() {
  static ActiveList<Collider2D> colliders;
  return colliders;
}

}  // namespace

void Collider2D::Describe(Fields<Collider2D>& fields) {
  fields.Add("offset", &Collider2D::offset);
  fields.Add("usedByComposite", &Collider2D::usedByComposite);
}

Outline Collider2D::WorldShape() const {
  Mat4 toWorld = GetTransform().LocalToWorld();
  // Replaces the translation column, so the offset turns and scales with the object: at x = 10
  // with scale 2, an offset of 1 gives 12.
  toWorld[3] = toWorld * Vec4(offset, 0, 1);
  return Transformed(Shape(), toWorld);
}

Bounds Collider2D::WorldBounds() const {
  const Vec3 origin = GetTransform().Position();
  std::optional<Bounds> bounds;
  for (const Path2D& path : WorldShape()) {
    for (const Vec2& corner : path) {
      const Vec3 point(corner, origin.z);
      // Starts from the first corner, since starting from a zero box would pull in the world's
      // origin.
      if (!bounds) bounds = {point, point};
      bounds->Encapsulate(point);
    }
  }
  return bounds.value_or(Bounds{origin, origin});
}

void Collider2D::OnEnable() { EnabledColliders().Add(*this); }

void Collider2D::OnDisable() { EnabledColliders().Remove(*this); }

void PolygonCollider2D::Describe(Fields<PolygonCollider2D>& fields) {
  fields.Include<Collider2D>();
  fields.Add("paths", &PolygonCollider2D::paths);
}
ENGINE_REGISTER_TYPE(PolygonCollider2D);

Outline PolygonCollider2D::Shape() const {
  if (paths) return *paths;
  const Ref<SpriteRenderer> renderer = Owner().GetComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite) return {};
  // Tracing is repeated only when the sprite changes. The flip is applied afterwards, so flipping
  // needs no new trace.
  if (tracedSprite_.lock() != renderer->sprite) {
    traced_ = TraceOutline(*renderer->sprite);
    tracedSprite_ = renderer->sprite;
  }
  return Transformed(traced_, renderer->FlipMatrix());
}

ENGINE_REGISTER_TYPE(Body2D);
ENGINE_REGISTER_TYPE(CompositeCollider2D);

void CompositeCollider2D::GenerateGeometry() {
  const Ref<Body2D> body = Owner().GetComponent<Body2D>();
  Require(body, "the body of " + Owner().name);
  const Mat4 toLocal = GetTransform().WorldToLocal();
  std::vector<Outline> parts;
  for (const auto& part : Owner().GetComponentsInChildren<Collider2D>(Search::IncludeInactive)) {
    // The nearest body upwards must be this one, which leaves out colliders that belong to a body
    // further down.
    if (part->usedByComposite && part->Owner().GetComponentInParent<Body2D>() == body) {
      parts.push_back(Transformed(part->WorldShape(), toLocal));
    }
  }
  outline_ = Unite(parts);
}

std::vector<Ref<Collider2D>> Physics2D::RaycastAll(Vec2 point) {
  std::vector<Ref<Collider2D>> hits;
  EnabledColliders().ForEach([&](Collider2D& collider) {
    // The composite answers for such a collider, which would otherwise be reported as well.
    if (!collider.usedByComposite && collider.OverlapPoint(point)) hits.emplace_back(collider);
  });
  return hits;
}

}  // namespace Engine
