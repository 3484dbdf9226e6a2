#pragma once

#include "engine/canvas/scroll/recycling_view.h"

namespace Engine {

struct GridParams {
  Ref<SceneObject> cellTemplate;
  Vec2 cellSize{100};
  Vec2 spacing;

  static void Describe(Fields<GridParams>& fields);
};

/// A recycling view of equal cells, in centred lines of as many as fit across the content panel.
class RecyclingGrid : public RecyclingView {
 public:
  GridParams params;

  static void Describe(Fields<RecyclingGrid>& fields);

 private:
  Ref<SceneObject> ItemTemplate() const override { return params.cellTemplate; }
  double ContentLength() const override;
  double StartOf(int index) const override;
  IndexRange ItemsBetween(double from, double to) const override;
  void Place(const ItemHolder& holder) const override;

  /// From one cell to the next.
  float Stride(Axis axis) const;
  /// Across the content panel, counting the spacing after the last cell of a line.
  float LineRoom() const;
  int CellsPerLine() const;
};

}  // namespace Engine
