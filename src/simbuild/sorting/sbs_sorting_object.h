#pragma once

#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/render/sorting_layer.h"

namespace Zelt::SimBuildSystemV2 {

/// What a sorting controller orders: a point on the ground, or a segment for something long. A
/// lower y is nearer to the viewer. An implementation is also an `Engine::Object`, usually a
/// component, so that the controller can tell when it is gone.
class ISBSSortingObject {
 public:
  virtual ~ISBSSortingObject() = default;

  virtual bool IsPoint() const = 0;
  virtual void SetIsPoint(bool value) = 0;
  /// Not empty, and unique within a controller.
  virtual std::string SortingId() const = 0;
  virtual void SetSortingId(std::string id) = 0;
  /// The last order applied.
  virtual int BaseSortingOrder() const = 0;
  virtual void SetBaseSortingOrder(int order) = 0;
  /// The y that decides between two segments when their ends do not.
  virtual float SortingLineCenterHeight() const = 0;
  virtual void SetTopoDebugInfo(std::string text) = 0;
  /// Its bounds stand for the object's area on the screen. Without one it overlaps nothing.
  virtual Engine::Ref<Engine::Collider2D> GetActiveCollider() const = 0;
  /// The ground point of a point, in the world.
  virtual Engine::Vec3 RealSortingPoint() const = 0;
  virtual void SetRealSortingPoint(Engine::Vec3 point) = 0;
  // The ends of a segment.
  virtual Engine::Vec3 WorldSortingPoint1() const = 0;
  virtual void SetWorldSortingPoint1(Engine::Vec3 point) = 0;
  virtual Engine::Vec3 WorldSortingPoint2() const = 0;
  virtual void SetWorldSortingPoint2(Engine::Vec3 point) = 0;
  virtual void ApplySortingOrder(int sortingOrder, Engine::SortingLayer layerId) = 0;
  virtual Engine::Vec3 GetWorldPosition() const = 0;
};

/// +1 when `a` is in front of `b`, -1 when it is behind, and 0 when neither can be said.
int CompareDepth(const ISBSSortingObject& a, const ISBSSortingObject& b);

}  // namespace Zelt::SimBuildSystemV2
