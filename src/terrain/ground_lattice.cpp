#include "terrain/ground_lattice.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>

namespace Zelt::SimBuildSystemV2::GroundLattice {
namespace {

using Engine::Vec2i;
using std::int64_t;

constexpr int kCellSide = 4;

struct Square {
  int64_t xMin;
  int64_t yMin;
  int64_t xMax;
  int64_t yMax;
};

Square SquareOf(int64_t x, int64_t y) {
  const int64_t column = 2 * (x - y);
  const int64_t row = 2 * (x + y);
  return {column, row, column + kCellSide, row + kCellSide};
}

/// The rectangles that cross one row, in order of their left edges. Each also keeps the furthest
/// right edge up to it, so that a walk from the right can stop once nothing further left reaches a
/// hole.
class Row {
 public:
  void Insert(int64_t xMin, int64_t xMax, std::size_t rect) {
    const auto at = spans_.insert(PlaceOf(xMin, rect), {xMin, xMax, rect, INT64_MIN});
    UpdateReachFrom(at);
  }

  void Erase(int64_t xMin, std::size_t rect) { UpdateReachFrom(spans_.erase(PlaceOf(xMin, rect))); }

  /// Adds each rectangle that reaches into the columns from `xMin` to just before `xMax`.
  void CollectOverlaps(int64_t xMin, int64_t xMax, std::vector<std::size_t>& into) const {
    auto place =
        std::ranges::partition_point(spans_, [=](const Span& span) { return span.xMin < xMax; });
    while (place != spans_.begin() && (--place)->reach > xMin) {
      if (place->xMax > xMin) into.push_back(place->rect);
    }
  }

 private:
  struct Span {
    int64_t xMin;
    int64_t xMax;
    std::size_t rect;
    int64_t reach;
  };
  using Place = std::vector<Span>::iterator;

  Place PlaceOf(int64_t xMin, std::size_t rect) {
    return std::partition_point(spans_.begin(), spans_.end(), [=](const Span& span) {
      return span.xMin < xMin || (span.xMin == xMin && span.rect < rect);
    });
  }

  /// Each reach follows from the one before, so the first that stays ends the change.
  void UpdateReachFrom(Place place) {
    int64_t reach = place == spans_.begin() ? INT64_MIN : std::prev(place)->reach;
    for (; place != spans_.end(); ++place) {
      reach = std::max(reach, place->xMax);
      if (place->reach == reach) return;
      place->reach = reach;
    }
  }

  std::vector<Span> spans_;
};

/// The working list of rectangles. Each row that a hole lies in knows the rectangles that cross
/// it, so a hole looks only at those that it overlaps.
class Ground {
 public:
  Ground(std::span<const RectInt> rects, std::span<const Square> holes) {
    std::vector<int64_t> bottoms;
    bottoms.reserve(holes.size());
    for (const Square& hole : holes) bottoms.push_back(hole.yMin);
    std::ranges::sort(bottoms);
    for (const int64_t bottom : bottoms) {
      for (int64_t row = bottom; row < bottom + kCellSide; ++row) {
        if (rowNumbers_.empty() || row > rowNumbers_.back()) rowNumbers_.push_back(row);
      }
    }
    rows_.resize(rowNumbers_.size());
    // Most holes split one rectangle in each of their rows.
    entries_.reserve(rects.size() + 2 * kCellSide * holes.size());
    for (const RectInt& rect : rects) {
      Append(rect, FirstRowFrom(rect.YMin()), FirstRowFrom(rect.YMax()));
    }
  }

  /// Takes the overlapped rectangles from the last to the first, as a walk down the whole list
  /// would meet them; their remains overlap the hole no more.
  void Cut(const Square& hole) {
    // The hole's four rows follow each other here.
    const std::size_t holeRow = FirstRowFrom(hole.yMin);
    hits_.clear();
    for (std::size_t row = holeRow; row < holeRow + kCellSide; ++row) {
      rows_[row].CollectOverlaps(hole.xMin, hole.xMax, hits_);
    }
    std::ranges::sort(hits_, std::greater{});
    hits_.erase(std::ranges::unique(hits_).begin(), hits_.end());
    for (const std::size_t index : hits_) {
      const Entry cut = Remove(index);
      AppendRemains(cut, hole, holeRow);
    }
  }

  std::vector<RectInt> Remaining() const {
    std::vector<RectInt> remaining;
    for (const Entry& entry : entries_) {
      if (!entry.removed) remaining.push_back(entry.rect);
    }
    return remaining;
  }

 private:
  /// A rectangle and the rows that it crosses, as places in `rowNumbers_`. A removed one stays,
  /// so that indices last.
  struct Entry {
    RectInt rect;
    std::size_t firstRow;
    std::size_t endRow;
    bool removed = false;
  };

  std::size_t FirstRowFrom(int64_t row) const {
    return std::ranges::lower_bound(rowNumbers_, row) - rowNumbers_.begin();
  }

  void Append(const RectInt& rect, std::size_t firstRow, std::size_t endRow) {
    const std::size_t index = entries_.size();
    entries_.push_back({rect, firstRow, endRow});
    if (rect.XMin() >= rect.XMax()) return;  // it overlaps nothing
    for (std::size_t row = firstRow; row < endRow; ++row) {
      rows_[row].Insert(rect.XMin(), rect.XMax(), index);
    }
  }

  Entry Remove(std::size_t index) {
    Entry& entry = entries_[index];
    for (std::size_t row = entry.firstRow; row < entry.endRow; ++row) {
      rows_[row].Erase(entry.rect.XMin(), index);
    }
    entry.removed = true;
    return entry;
  }

  void AppendRemains(const Entry& cut, const Square& hole, std::size_t holeRow) {
    const RectInt& rect = cut.rect;
    const auto appendIfAny = [this](int64_t xMin, int64_t yMin, int64_t xMax, int64_t yMax,
                                    std::size_t firstRow, std::size_t endRow) {
      if (xMin < xMax && yMin < yMax) {
        Append(RectInt::FromMinMax(xMin, yMin, xMax, yMax), firstRow, endRow);
      }
    };
    const int64_t left = std::max(rect.XMin(), hole.xMin);
    const int64_t right = std::min(rect.XMax(), hole.xMax);
    appendIfAny(rect.XMin(), rect.YMin(), left, rect.YMax(), cut.firstRow, cut.endRow);
    appendIfAny(right, rect.YMin(), rect.XMax(), rect.YMax(), cut.firstRow, cut.endRow);
    appendIfAny(left, rect.YMin(), right, hole.yMin, cut.firstRow, holeRow);
    appendIfAny(left, hole.yMax, right, rect.YMax(), holeRow + kCellSide, cut.endRow);
  }

  std::vector<Entry> entries_;
  /// The rows that holes lie in, from the lowest up, and what crosses each.
  std::vector<int64_t> rowNumbers_;
  std::vector<Row> rows_;
  std::vector<std::size_t> hits_;
};

}  // namespace

// The squares of one diagonal x + y touch each other, and those of the next overlap them by half.
// So every row is one span, from the two diagonals that reach it.
std::vector<RectInt> Rasterize(const RectInt& groundCells) {
  std::vector<RectInt> rows;
  if (groundCells.width <= 0 || groundCells.height <= 0) return rows;
  const int64_t xLast = groundCells.XMax() - 1;
  const int64_t yLast = groundCells.YMax() - 1;
  const int64_t firstDiagonal = groundCells.XMin() + groundCells.YMin();
  const int64_t lastDiagonal = xLast + yLast;
  const auto leftOf = [&](int64_t diagonal) {
    const int64_t x = std::max(groundCells.XMin(), diagonal - yLast);
    return SquareOf(x, diagonal - x).xMin;
  };
  const auto rightOf = [&](int64_t diagonal) {
    const int64_t x = std::min(xLast, diagonal - groundCells.YMin());
    return SquareOf(x, diagonal - x).xMax;
  };

  for (int64_t diagonal = firstDiagonal; diagonal <= lastDiagonal + 1; ++diagonal) {
    const int64_t lower = std::max(diagonal - 1, firstDiagonal);
    const int64_t upper = std::min(diagonal, lastDiagonal);
    for (const int64_t row : {2 * diagonal, 2 * diagonal + 1}) {
      rows.push_back(RectInt::FromMinMax(std::min(leftOf(lower), leftOf(upper)), row,
                                         std::max(rightOf(lower), rightOf(upper)), row + 1));
    }
  }
  return rows;
}

std::vector<RectInt> CutOutCells(std::span<const RectInt> rects, std::span<const Vec2i> cells) {
  std::vector<Square> holes;
  holes.reserve(cells.size());
  for (const Vec2i& cell : cells) holes.push_back(SquareOf(cell.x, cell.y));

  Ground ground(rects, holes);
  for (const Square& hole : holes) ground.Cut(hole);
  return ground.Remaining();
}

}  // namespace Zelt::SimBuildSystemV2::GroundLattice
