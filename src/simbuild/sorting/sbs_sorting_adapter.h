#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"
#include "simbuild/cells.h"
#include "simbuild/sorting/sbs_sorting_object.h"

namespace Zelt::SimBuildSystemV2 {

/// Makes a list of renderers something that a sorting controller can order.
class SBSSortingAdapter : public Engine::Component, public ISBSSortingObject {
 public:
  /// From the back to the front.
  std::vector<Engine::Ref<Engine::Renderer>> Renderers;
  Engine::Ref<Engine::Collider2D> Collider;
  bool isPoint = false;
  /// Runs after every applied order.
  std::function<void()> OnApplySortingOrder;
  /// The last layer applied.
  Engine::SortingLayer CurrentSortingLayerId;
  std::string TopoSortingDebugInfo;

  // For the gameplay code.
  std::pair<int, int> RuntimeHeight;
  int RuntimeInsId = 0;
  CellSet AssociatedCellsInWorldGrid;
  /// The ends of a segment in the object's own space.
  Engine::Vec3 SortingPoint1;
  Engine::Vec3 SortingPoint2;

  static void Describe(Engine::Fields<SBSSortingAdapter>& fields);

  void RuntimeInit(int insId) { RuntimeInsId = insId; }
  CellSet& GetAssociatedCellsInWorldGrid() { return AssociatedCellsInWorldGrid; }
  /// Does nothing: a move counts once the object is given to `AddOrUpdate` again.
  void LocationChanged() {}

  bool IsPoint() const override { return isPoint; }
  void SetIsPoint(bool value) override { isPoint = value; }
  std::string SortingId() const override { return sortingId_; }
  void SetSortingId(std::string id) override { sortingId_ = std::move(id); }
  int BaseSortingOrder() const override { return baseSortingOrder_; }
  void SetBaseSortingOrder(int order) override { baseSortingOrder_ = order; }
  float SortingLineCenterHeight() const override;
  void SetTopoDebugInfo(std::string text) override { TopoSortingDebugInfo = std::move(text); }
  Engine::Ref<Engine::Collider2D> GetActiveCollider() const override { return Collider; }
  Engine::Vec3 RealSortingPoint() const override { return realPoint_; }
  void SetRealSortingPoint(Engine::Vec3 point) override { realPoint_ = point; }
  Engine::Vec3 WorldSortingPoint1() const override { return worldPoint1_; }
  void SetWorldSortingPoint1(Engine::Vec3 point) override { worldPoint1_ = point; }
  Engine::Vec3 WorldSortingPoint2() const override { return worldPoint2_; }
  void SetWorldSortingPoint2(Engine::Vec3 point) override { worldPoint2_ = point; }
  void ApplySortingOrder(int sortingOrder, Engine::SortingLayer layerId) override;
  Engine::Vec3 GetWorldPosition() const override;

 private:
  std::string sortingId_;
  int baseSortingOrder_ = 0;
  Engine::Vec3 realPoint_;
  Engine::Vec3 worldPoint1_;
  Engine::Vec3 worldPoint2_;
};

}  // namespace Zelt::SimBuildSystemV2
