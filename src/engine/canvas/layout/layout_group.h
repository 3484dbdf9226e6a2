#pragma once

#include <vector>

#include "engine/canvas/layout/layout.h"

namespace Engine {

/// Places the active children of its object, in their order, and asks for the room that they need.
class LayoutGroup : public LayoutComponent, public ILayoutElement {
 public:
  static void Describe(Fields<LayoutGroup>& fields);

  virtual void Arrange(Axis axis) = 0;

 protected:
  std::vector<Ref<RectTransform>> Members() const;
  /// Its size within the padding.
  float Room(Axis axis) const;
  /// From its left or top edge to where something of that size begins.
  float AlignedStart(Axis axis, float size) const;

  Insets padding_;

 private:
  void OnChildrenChanged() override { MarkLayoutDirty(); }

  /// Where the children gather when there is room to spare: [0, 0] is the lower left corner.
  Vec2 alignment_{0, 1};
};

/// A row or a column. Children get their preferred sizes, shrink towards their minimum where room
/// is short, and share spare room by their flexible weights.
class StackLayout : public LayoutGroup {
 public:
  static void Describe(Fields<StackLayout>& fields);

  LayoutSizes Measure(Axis axis) override;
  void Arrange(Axis axis) override;

 private:
  bool Controls(Axis axis) const { return axis == Horizontal ? controlWidth_ : controlHeight_; }
  LayoutSizes MeasureMember(const RectTransform& member, Axis axis) const;
  void ArrangeAlong();
  void ArrangeAcross();

  Axis direction_ = Vertical;
  float spacing_ = 0;
  /// Off: the children keep their own size on that axis.
  bool controlWidth_ = true;
  bool controlHeight_ = true;
  /// Whether every child fills it across the direction.
  bool stretch_ = false;
};

/// Cells of one size, in rows as long as its width allows.
class GridLayout : public LayoutGroup {
 public:
  static void Describe(Fields<GridLayout>& fields);

  LayoutSizes Measure(Axis axis) override;
  void Arrange(Axis axis) override;

 private:
  /// Columns and rows.
  Vec2i Shape(int cells) const;
  float Length(Axis axis, int cells) const;

  Vec2 cellSize_{100};
  Vec2 spacing_;
};

}  // namespace Engine
