#pragma once

#include <tsl/ordered_map.h>

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace Zelt::SimBuildSystemV2 {

class SBSEntityPart;

/// One cell of a sorting grid, and what stands on it.
struct SBSSortingCell {
  /// The absolute position on the grid.
  int X = 0;
  int Y = 0;
  /// Visited by the recursive scan.
  bool Sorted = false;
  /// The place in the scan: 2, 4, 6 ...
  int Priority = 0;
  /// Something without an entity part. It takes part in the scan but gets no rank.
  std::string DirectSortingId;
  Engine::Ref<SBSEntityPart> EntityPart;

  /// The direct id, else the part's sorting id, else the empty text.
  const std::string& EntityId() const;
  bool HasEntity() const { return EntityPart || !DirectSortingId.empty(); }
};

/// Ranks what stands on one grid, from the front to the back.
///
/// The scan walks each row from left to right. At the right edge of an entity that goes on in the
/// next row it jumps there, so that an entity is ranked after everything in front of it. Each
/// round is `ClearEntityRefs`, filling the cells, `Sort`, and `GetSortingOrder` for every id.
class SBSSortingGrid {
 public:
  static constexpr int TOPO_ORDER_BASE = 30000;
  static constexpr int TOPO_ORDER_MIN = 1000;
  static constexpr int TOPO_ORDER_STRIDE = 8;

  /// Logs every step of the scan, which selects its recursive form.
  static bool EnableDebugLog;
  static bool UseJobScan;

  struct SizeAndOffset {
    int SizeX = 0;
    int SizeY = 0;
    int OffsetX = 0;
    int OffsetY = 0;

    bool operator==(const SizeAndOffset&) const = default;
  };
  /// A rectangle at (0, 0), turned about that cell into direction 1 to 4.
  static SizeAndOffset CalcSizeAndOffset(int dir, int origW, int origH);

  /// With `flipYScan` the rows are scanned from the highest y down.
  SBSSortingGrid(int origW, int origH, int dir, bool flipYScan);
  SBSSortingGrid(const SBSSortingGrid&) = delete;
  SBSSortingGrid& operator=(const SBSSortingGrid&) = delete;

  int SizeX() const { return area_.SizeX; }
  int SizeY() const { return area_.SizeY; }
  int OffsetX() const { return area_.OffsetX; }
  int OffsetY() const { return area_.OffsetY; }
  int Dir() const { return dir_; }
  bool FlipYScan() const { return flipYScan_; }

  // The cells.

  /// Row by row, in the order of grid positions.
  std::span<SBSSortingCell> Cells() { return cells_; }
  Engine::Vec2i ToGridPos(int absX, int absY) const;
  bool ContainsAbsPos(int absX, int absY) const;
  /// Null outside the rectangle, where the next two are out-of-range errors.
  SBSSortingCell* TryGetCellAbs(int absX, int absY);
  SBSSortingCell& GetCellAbs(int absX, int absY);
  SBSSortingCell& GetCell(Engine::Vec2i gridPos);

  /// Empties the cells; priorities and ranks stay until the next `Sort`.
  void ClearEntityRefs();
  /// Also forgets the priorities and ranks.
  void Reset();

  // The scan.

  void Sort();
  /// The recursive scan without the ranking. It leaves out cells that are already `Sorted`.
  void CalculatePriorityRecursive();

  /// The last scanned cell of every id.
  const tsl::ordered_map<std::string, SBSSortingCell*>& ResultDic() const { return winners_; }
  int AnchorCount() const { return static_cast<int>(anchorPriorities_.size()); }
  /// The distance between two ranks; narrower than usual on a crowded grid.
  int Stride() const { return stride_; }

  /// `TOPO_ORDER_MIN` for an id without a rank.
  int GetSortingOrder(const std::string& entityId) const;
  /// An order between the ranks around that priority; a higher `subSlot` is further back.
  int GetCharSortingOrderAtPriority(int rawPriority, int subSlot) const;
  int GetCharSortingOrderAtCell(const SBSSortingCell& cell, int subSlot) const;

 private:
  class RecursiveScan;

  bool ContainsGridPos(Engine::Vec2i gridPos) const;
  void ScanWithJob();
  void BuildRanks();
  void ChooseStride(int anchorCount);

  SizeAndOffset area_;
  int dir_;
  bool flipYScan_;
  std::vector<SBSSortingCell> cells_;
  tsl::ordered_map<std::string, SBSSortingCell*> winners_;
  int stride_ = TOPO_ORDER_STRIDE;
  std::vector<int> anchorPriorities_;
  std::unordered_map<std::string, int> ranks_;
};

}  // namespace Zelt::SimBuildSystemV2
