#include "terrain/ground_lattice.h"

#include <algorithm>
#include <optional>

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

bool Overlaps(const RectInt& rect, const Square& hole) {
  return std::max(rect.XMin(), hole.xMin) < std::min(rect.XMax(), hole.xMax) &&
         std::max(rect.YMin(), hole.yMin) < std::min(rect.YMax(), hole.yMax);
}

/// The working list of rectangles. Each band of rows that a hole lies in knows the rectangles that
/// reach into it, so a hole looks only at those.
class Ground {
 public:
  explicit Ground(std::span<const Square> holes) {
    for (const Square& hole : holes) bandStarts_.push_back(hole.yMin);
    std::ranges::sort(bandStarts_);
    bandStarts_.erase(std::ranges::unique(bandStarts_).begin(), bandStarts_.end());
    bands_.resize(bandStarts_.size());
  }

  void Append(const RectInt& rect) {
    const std::size_t end = FirstBandFrom(rect.YMax());
    for (std::size_t band = FirstBandFrom(rect.YMin() - kCellSide + 1); band < end; ++band) {
      bands_[band].push_back(rects_.size());
    }
    rects_.emplace_back(rect);
  }

  void Cut(const Square& hole) {
    std::vector<std::size_t>& band = bands_[FirstBandFrom(hole.yMin)];
    std::erase_if(band, [this](std::size_t index) { return !rects_[index]; });
    // The band grows meanwhile, but only past where this walk began.
    for (std::size_t place = band.size(); place-- > 0;) {
      std::optional<RectInt>& entry = rects_[band[place]];
      if (!entry || !Overlaps(*entry, hole)) continue;
      const RectInt rect = *entry;
      entry.reset();
      AppendRemains(rect, hole);
    }
  }

  std::vector<RectInt> Remaining() const {
    std::vector<RectInt> remaining;
    for (const std::optional<RectInt>& rect : rects_) {
      if (rect) remaining.push_back(*rect);
    }
    return remaining;
  }

 private:
  std::size_t FirstBandFrom(int64_t row) const {
    return std::ranges::lower_bound(bandStarts_, row) - bandStarts_.begin();
  }

  void AppendRemains(const RectInt& rect, const Square& hole) {
    const auto appendIfAny = [this](int64_t xMin, int64_t yMin, int64_t xMax, int64_t yMax) {
      if (xMin < xMax && yMin < yMax) Append(RectInt::FromMinMax(xMin, yMin, xMax, yMax));
    };
    const int64_t left = std::max(rect.XMin(), hole.xMin);
    const int64_t right = std::min(rect.XMax(), hole.xMax);
    appendIfAny(rect.XMin(), rect.YMin(), left, rect.YMax());
    appendIfAny(right, rect.YMin(), rect.XMax(), rect.YMax());
    appendIfAny(left, rect.YMin(), right, hole.yMin);
    appendIfAny(left, hole.yMax, right, rect.YMax());
  }

  /// A removed one leaves a gap, so that indices last.
  std::vector<std::optional<RectInt>> rects_;
  std::vector<int64_t> bandStarts_;
  std::vector<std::vector<std::size_t>> bands_;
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

  Ground ground(holes);
  for (const RectInt& rect : rects) ground.Append(rect);
  for (const Square& hole : holes) ground.Cut(hole);
  return ground.Remaining();
}

}  // namespace Zelt::SimBuildSystemV2::GroundLattice
