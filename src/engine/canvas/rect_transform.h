#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace Engine {

class AuthoredValue;
struct FieldKind;

/// Also an index into a vector.
enum Axis : int { Horizontal = 0, Vertical = 1 };
ENGINE_ENUM_NAMES(Axis, Horizontal, Vertical);

inline Axis Across(Axis axis) { return axis == Horizontal ? Vertical : Horizontal; }

/// Distances inwards from the edges of a rectangle, authored as [left, bottom, right, top] or as
/// one number for all four.
struct Insets {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;

  /// At the edge where reading begins: the left or the top.
  float Start(Axis axis) const { return axis == Horizontal ? left : top; }
  Vec2 Total() const { return {left + right, bottom + top}; }
  Rect Shrink(Rect rect) const {
    return Rect::FromMinMax(rect.Min() + Vec2(left, bottom), rect.Max() - Vec2(right, top));
  }
};

void ReadAuthored(const AuthoredValue& from, Insets& to);
FieldKind FieldKindOf(std::type_identity<Insets> /*insets*/);
std::string WriteAuthored(Insets from);

/// A component that follows the size of the rectangle on its object.
class IResizeListener {
 public:
  virtual ~IResizeListener() = default;

  virtual void OnResized() = 0;
};

/// A rectangle that hangs in its parent's. The anchors are two corners as fractions of the parent;
/// the rectangle is `SizeDelta` larger than the box between them. Its pivot, the origin of its
/// transform, lies `AnchoredPosition` away from the same fraction of that box.
///
/// It drives the x and y of the transform's local position. Setting those moves the anchored
/// position along; an authored "position" gives only z.
class RectTransform final : public Component {
 public:
  static void Describe(Fields<RectTransform>& fields);

  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 delta);

  /// From the lower anchor to the lower left corner.
  Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
  /// From the upper anchor to the upper right corner.
  Vec2 OffsetMax() const { return OffsetMin() + sizeDelta_; }
  void SetOffsets(Vec2 min, Vec2 max);

  Vec2 Size() const;
  /// Keeps the anchors and the pivot where they are.
  void SetSize(Axis axis, float size);
  /// Anchors it to the parent's left or top edge, `inset` away from it.
  void SetSpan(Axis axis, float inset, float size);
  /// In its own space.
  Rect LocalRect() const;
  /// The box around it in world space.
  Rect WorldRect() const;

  /// Empty when the parent object has none.
  Ref<RectTransform> ParentRect() const;

  void OnLoaded() override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override { Place(AnchoredPosition()); }
  bool AllowsMultiple() const override { return false; }

  Rect AnchorBox() const;
  Vec2 AnchorPoint() const;
  /// How far someone else has moved the transform since it was placed.
  Vec2 Drift() const;
  void Place(Vec2 anchoredPosition);
  void PlaceChildren() const;

  Vec2 anchorMin_{0.5F};
  Vec2 anchorMax_{0.5F};
  Vec2 pivot_{0.5F};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100};

  std::optional<Vec2> placedAt_;
  Rect placedRect_;
  mutable Ref<RectTransform> parent_;
};

/// A component of an object with a rectangle; it adds the rect transform if there is none.
class RectComponent : public Component {
 public:
  RectTransform& GetRect() const;

 private:
  mutable Ref<RectTransform> rect_;
};

}  // namespace Engine
