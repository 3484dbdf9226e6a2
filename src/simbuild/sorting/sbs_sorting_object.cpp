#include "simbuild/sorting/sbs_sorting_object.h"

#include <algorithm>

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

constexpr int kInFront = 1;
constexpr int kUndecided = 0;
constexpr int kBehind = -1;

int CompareHeights(float a, float b) {
  if (a < b) return kInFront;
  return a > b ? kBehind : kUndecided;
}

int PointAgainstSegment(Vec3 point, const ISBSSortingObject& segment) {
  const Vec3 a = segment.WorldSortingPoint1();
  const Vec3 b = segment.WorldSortingPoint2();
  if (point.y > std::max(a.y, b.y)) return kBehind;
  if (point.y < std::min(a.y, b.y)) return kInFront;
  // An upright segment has no slope; its middle stands for it.
  if (a.x == b.x) return point.y < (a.y + b.y) / 2 ? kInFront : kBehind;
  const float slope = (b.y - a.y) / (b.x - a.x);
  return point.y < point.x * slope + (a.y - a.x * slope) ? kInFront : kBehind;
}

/// The side of `other` on which both ends of `segment` lie, if there is one.
int EndsAgainstSegment(const ISBSSortingObject& segment, const ISBSSortingObject& other) {
  const int side = PointAgainstSegment(segment.WorldSortingPoint1(), other);
  return side == PointAgainstSegment(segment.WorldSortingPoint2(), other) ? side : kUndecided;
}

int SegmentAgainstSegment(const ISBSSortingObject& a, const ISBSSortingObject& b) {
  // Two verdicts, which cancel out when they disagree.
  const int votes = EndsAgainstSegment(a, b) - EndsAgainstSegment(b, a);
  if (votes != 0) return votes > 0 ? kInFront : kBehind;
  return CompareHeights(a.SortingLineCenterHeight(), b.SortingLineCenterHeight());
}

}  // namespace

int CompareDepth(const ISBSSortingObject& a, const ISBSSortingObject& b) {
  if (a.IsPoint() && b.IsPoint()) {
    return CompareHeights(a.RealSortingPoint().y, b.RealSortingPoint().y);
  }
  if (a.IsPoint()) return PointAgainstSegment(a.RealSortingPoint(), b);
  if (b.IsPoint()) return -PointAgainstSegment(b.RealSortingPoint(), a);
  return SegmentAgainstSegment(a, b);
}

}  // namespace Zelt::SimBuildSystemV2
