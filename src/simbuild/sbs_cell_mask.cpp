#include "simbuild/sbs_cell_mask.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/text.h"
#include "simbuild/cells.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

struct Run {
  bool member;
  std::int64_t length;
};

std::vector<Run> ParseRuns(const std::string& text) {
  std::vector<Run> runs;
  for (const std::string& item : Split(text, ',')) {
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const int length = ParseInt(std::string_view(item).substr(colon + 1)).value_or(0);
    if (length > 0) runs.push_back({item.front() == '1', length});
  }
  return runs;
}

/// The runs of `cellCount` cells whose members have the ascending `indices`.
std::string WriteRuns(const std::vector<int>& indices, int cellCount) {
  std::vector<std::string> runs;
  int written = 0;
  const auto writeUpTo = [&](int end, int value) {
    if (end > written) runs.push_back(Format("{0}:{1}", value, end - written));
    written = end;
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i == 0 || indices[i - 1] + 1 != indices[i]) writeUpTo(indices[i], 0);
    if (i + 1 == indices.size() || indices[i] + 1 != indices[i + 1]) writeUpTo(indices[i] + 1, 1);
  }
  writeUpTo(cellCount, 0);
  return Join(runs, ",");
}

std::int64_t Area(const SBSCellMask& mask) { return std::int64_t{mask.W} * mask.H; }

}  // namespace

void SBSCellMask::Describe(Fields<SBSCellMask>& fields) {
  fields.Add("X0", &SBSCellMask::X0).Within(-kFarthestCell, kFarthestCell);
  fields.Add("Y0", &SBSCellMask::Y0).Within(-kFarthestCell, kFarthestCell);
  fields.Add("W", &SBSCellMask::W).Within(0, kLongestSide);
  fields.Add("H", &SBSCellMask::H).Within(0, kLongestSide);
  fields.Add("Rle", &SBSCellMask::Rle);
}

SBSCellMask SBSCellMask::FromCells(const CellSet& cells) {
  if (cells.empty()) return {};
  Vec2i min = *cells.begin();
  Vec2i max = min;
  for (const Vec2i& cell : cells) {
    min = glm::min(min, cell);
    max = glm::max(max, cell);
  }
  const int cellCount = CheckedCellCount(1LL + max.x - min.x, 1LL + max.y - min.y);
  const Vec2i size = max - min + 1;

  std::vector<int> indices;
  indices.reserve(cells.size());
  for (const Vec2i& cell : cells) indices.push_back((cell.x - min.x) + size.x * (cell.y - min.y));
  std::ranges::sort(indices);
  return {min.x, min.y, size.x, size.y, WriteRuns(indices, cellCount)};
}

SBSCellMask SBSCellMask::FullRect(Vec2i size) {
  const int cellCount = CheckedCellCount(size.x, size.y);
  size = glm::max(size, 0);
  return {0, 0, size.x, size.y, cellCount > 0 ? Format("1:{0}", cellCount) : ""};
}

SBSCellMask SBSCellMask::FromCellsOrFullRect(const CellSet& cells, Vec2i size) {
  const SBSCellMask mask = FromCells(cells);
  return mask.IsFullRect(size) ? FullRect(size) : mask;
}

int SBSCellMask::CellCount() const {
  if (IsEmpty()) return 0;
  std::int64_t count = 0;
  for (const Run run : ParseRuns(Rle)) count += run.member ? run.length : 0;
  return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

BoundsInt SBSCellMask::Bounds() const { return {{X0, Y0, 0}, {std::max(W, 0), std::max(H, 0), 1}}; }

CellSet SBSCellMask::ToCells() const {
  CellSet cells;
  if (IsEmpty()) return cells;
  std::int64_t start = 0;
  for (const Run run : ParseRuns(Rle)) {
    const std::int64_t end = std::min(Area(*this), start + run.length);
    for (std::int64_t i = start; run.member && i < end; ++i) cells.emplace(X0 + i % W, Y0 + i / W);
    start = end;
  }
  return cells;
}

bool SBSCellMask::Contains(int x, int y) const {
  const std::int64_t column = std::int64_t{x} - X0;
  const std::int64_t row = std::int64_t{y} - Y0;
  if (column < 0 || column >= W || row < 0 || row >= H) return false;
  std::int64_t end = 0;
  for (const Run run : ParseRuns(Rle)) {
    end += run.length;
    if (end > column + W * row) return run.member;
  }
  return false;
}

bool SBSCellMask::IsFullRect(Vec2i size) const {
  return !IsEmpty() && X0 == 0 && Y0 == 0 && Vec2i(W, H) == size && CellCount() == Area(*this);
}

bool SBSCellMask::SameAs(const SBSCellMask* other) const {
  if (!other) return false;
  if (IsEmpty() && other->IsEmpty()) return true;
  return std::tie(X0, Y0, W, H, Rle) ==
         std::tie(other->X0, other->Y0, other->W, other->H, other->Rle);
}

}  // namespace Zelt::SimBuildSystemV2
