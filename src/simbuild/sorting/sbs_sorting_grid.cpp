/*
 * Turns the cells of one grid into sorting orders for the entities on them. A scan, either the
 * recursive one or the job, gives the cells rising priorities and notes for each id its winning
 * cell. `BuildRanks` sorts the winners that have an entity part and picks the stride, and the
 * order getters count down from `TOPO_ORDER_BASE` by it. The winners are pointers into `cells_`,
 * which keeps its size after construction. The getters answer from the last ranking, so `Sort` has
 * to run after the cells are filled.
 */
#include "simbuild/sorting/sbs_sorting_grid.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "boot/services/log.h"
#include "simbuild/cells.h"
#include "simbuild/entity/sbs_entity_part.h"
#include "simbuild/sorting/topo_scan_job.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
namespace Log = Quarn::GameFramework::Log;

bool SBSSortingGrid::EnableDebugLog = false;
bool SBSSortingGrid::UseJobScan = true;

// The answer refers to the text inside the cell or the part, so it must not be held across a
// change of either.
const std::string& SBSSortingCell::EntityId() const {
  return DirectSortingId.empty() && EntityPart ? EntityPart->SortingId : DirectSortingId;
}

namespace {

/// The priority of an id's winning cell, and that id.
using Anchor = std::pair<int, const std::string*>;

bool AnchorPriorityComparer(const Anchor& a, const Anchor& b) { return a.first < b.first; }

}  // namespace

/// The readable form of the scan, which can tell what it does.
class SBSSortingGrid::RecursiveScan {
 public:
  // One cursor for each row, shared by the whole run. A row that a jump left halfway is later
  // taken up where it stopped.
  explicit RecursiveScan(SBSSortingGrid& grid) : grid_(grid), cursors_(grid.SizeY()) {}

  void Run() {
    for (int row = 0; row < grid_.SizeY(); ++row) {
      Trace("── 开始扫描 Row {0} (normal) ──", row);
      ScanFrom(row);
    }
  }

 private:
  /// A row being scanned. One that was jumped to has a `trigger`, and is left at that id's right
  /// edge.
  struct Row {
    int row = 0;
    std::string trigger;
    /// The id whose right edge jumped from here to the row above, until that row is left.
    std::string jumpedFor;
  };

  template <class... Args>
  static void Trace(std::string_view pattern, const Args&... args) {
    if (EnableDebugLog) Log::Information("[SortingGrid] " + Format(pattern, args...));
  }

  /// The rows that jumps lead to wait on a stack of their own, as tall as the grid may be.
  void ScanFrom(int start) {
    std::vector<Row> rows{{.row = start}};
    while (!rows.empty()) {
      Row& top = rows.back();
      // The row above has been left, so the jump is over. If this row was itself jumped to for the
      // same id, it is left as well; otherwise it goes on from its cursor.
      if (!top.jumpedFor.empty()) {
        LeaveIfTriggered(rows, std::exchange(top.jumpedFor, {}));
        continue;
      }
      if (cursors_[top.row] == grid_.SizeX()) {
        rows.pop_back();
        continue;
      }
      // The cursor moves on before the check, so a cell that is skipped is not met again.
      const Vec2i position(cursors_[top.row]++, top.row);
      if (grid_.GetCell(position).Sorted) continue;
      const std::string id = Visit(position, !top.trigger.empty());
      if (id.empty() || !IsRightEdge(position, id)) continue;
      if (IsContinuedAbove(position, id)) {
        // Has to be set before the push, which may move the rows and leave `top` dangling.
        top.jumpedFor = id;
        rows.push_back({.row = position.y + 1, .trigger = id});
      } else {
        LeaveIfTriggered(rows, id);
      }
    }
  }

  /// Answers the cell's id.
  const std::string& Visit(Vec2i position, bool inJumpRow) {
    SBSSortingCell& cell = grid_.GetCell(position);
    // Empty cells take a priority too, so that `GetCharSortingOrderAtCell` can place a character
    // who stands on one.
    cell.Priority = priority_ += TopoScanJob::kPriorityStep;
    cell.Sorted = true;
    const std::string& id = cell.EntityId();
    if (id.empty()) return id;

    SBSSortingCell*& winner = grid_.winners_[id];
    // Priorities rise during the scan, so the cell visited last wins. An entity is thus ranked by
    // the end of its area, not by its start.
    if (!winner || winner->Priority <= cell.Priority) winner = &cell;
    Trace("Row{1}{2} cell({0},{1}) abs({3},{4}) → priority={5}, entity={6}", position.x, position.y,
          inJumpRow ? "(JUMP)" : "", cell.X, cell.Y, cell.Priority, id);
    return id;
  }

  // The border of the grid counts as an edge. An id with a gap in its row has more than one right
  // edge there.
  bool IsRightEdge(Vec2i position, const std::string& id) const {
    const Vec2i right = position + Vec2i(1, 0);
    return !grid_.ContainsGridPos(right) || grid_.GetCell(right).EntityId() != id;
  }

  // Looks only at the cell straight above the edge. "Above" is the next row of the scan, which has
  // a lower y when `flipYScan` is set.
  bool IsContinuedAbove(Vec2i position, const std::string& id) const {
    const Vec2i above = position + Vec2i(0, 1);
    if (!grid_.ContainsGridPos(above)) return false;
    const std::string& idAbove = grid_.GetCell(above).EntityId();
    const bool continues = idAbove == id;
    Trace(continues ? "JUMP from Row{1} → Row{2}: rightEdge cell({0},{1}) entity=\"{3}\", "
                      "above({0},{2}) entity=\"{4}\" MATCH"
                    : "NO-JUMP from Row{1}: rightEdge cell({0},{1}) entity=\"{3}\", "
                      "above({0},{2}) entity=\"{4}\" MISMATCH",
          position.x, position.y, above.y, id, idAbove);
    return continues;
  }

  /// At a right edge of `id` that did not jump, or that jumped and came back.
  void LeaveIfTriggered(std::vector<Row>& rows, const std::string& id) const {
    const Row& top = rows.back();
    // A row that `ScanFrom` started with has an empty trigger. The ids passed in are not empty, so
    // such a row is scanned to its end.
    if (id != top.trigger) return;
    Trace("RETURN from Row{0} (jumpCallback done, entity=\"{1}\", remaining in row={2})", top.row,
          id, grid_.SizeX() - cursors_[top.row]);
    rows.pop_back();
  }

  SBSSortingGrid& grid_;
  std::vector<int> cursors_;
  int priority_ = 0;
};

// For a width of 3 and a height of 2, direction 2 gives size 2 by 3 at offset (-1, 0), direction 3
// gives 3 by 2 at (-2, -1) and direction 4 gives 2 by 3 at (0, -2). Other directions leave the
// rectangle unturned, and negative sizes count as 0.
SBSSortingGrid::SizeAndOffset SBSSortingGrid::CalcSizeAndOffset(int dir, int origW, int origH) {
  origW = std::max(origW, 0);
  origH = std::max(origH, 0);
  switch (dir) {
    case 2:
      return {origH, origW, 1 - origH, 0};
    case 3:
      return {origW, origH, 1 - origW, 1 - origH};
    case 4:
      return {origH, origW, 0, 1 - origW};
    default:
      return {origW, origH, 0, 0};
  }
}

SBSSortingGrid::SBSSortingGrid(int origW, int origH, int dir, bool flipYScan)
    : area_(CalcSizeAndOffset(dir, origW, origH)),
      dir_(dir),
      flipYScan_(flipYScan),
      cells_(CheckedCellCount(origW, origH)) {
  // The absolute positions are set once, here; clearing and resetting leave them alone. They must
  // mirror `ToGridPos`: with three flipped rows and no offset, row 0 gets Y 2, and Y 2 leads back
  // to row 0.
  for (int index = 0; SBSSortingCell & cell : cells_) {
    const int row = index / SizeX();
    cell.X = index++ % SizeX() + OffsetX();
    cell.Y = (flipYScan ? SizeY() - 1 - row : row) + OffsetY();
  }
}

Vec2i SBSSortingGrid::ToGridPos(int absX, int absY) const {
  const long long row = 0LL + absY - OffsetY();
  return {0LL + absX - OffsetX(), flipYScan_ ? SizeY() - 1 - row : row};
}

bool SBSSortingGrid::ContainsAbsPos(int absX, int absY) const {
  return ContainsGridPos(ToGridPos(absX, absY));
}

bool SBSSortingGrid::ContainsGridPos(Vec2i gridPos) const {
  return gridPos.x >= 0 && gridPos.x < SizeX() && gridPos.y >= 0 && gridPos.y < SizeY();
}

SBSSortingCell* SBSSortingGrid::TryGetCellAbs(int absX, int absY) {
  return ContainsAbsPos(absX, absY) ? &GetCell(ToGridPos(absX, absY)) : nullptr;
}

SBSSortingCell& SBSSortingGrid::GetCellAbs(int absX, int absY) {
  const Vec2i gridPos = ToGridPos(absX, absY);
  if (ContainsGridPos(gridPos)) return GetCell(gridPos);
  throw Error(
      ErrorKind::OutOfRange,
      Format("[SortingGrid] GetCellAbs 越界: abs=({0},{1}) offset=({2},{3}) flipY={4} "
             "=> index=({5},{6}), 合法范围 x∈[0,{7}) y∈[0,{8})。"
             "调用前应先用 ContainsAbsPos 判定。",
             absX, absY, OffsetX(), OffsetY(), flipYScan_, gridPos.x, gridPos.y, SizeX(), SizeY()));
}

SBSSortingCell& SBSSortingGrid::GetCell(Vec2i gridPos) {
  if (ContainsGridPos(gridPos)) return cells_[gridPos.x + gridPos.y * SizeX()];
  throw Error(ErrorKind::OutOfRange,
              Format("[SortingGrid] GetCell 越界: index=({0},{1}), 合法范围 x∈[0,{2}) y∈[0,{3})。"
                     "若传入的是绝对格坐标, 应改用 GetCellAbs。",
                     gridPos.x, gridPos.y, SizeX(), SizeY()));
}

// `ranks_` has its own copies of the ids, so `GetSortingOrder` still answers after this.
void SBSSortingGrid::ClearEntityRefs() {
  for (SBSSortingCell& cell : cells_) {
    cell.Sorted = false;
    cell.EntityPart = nullptr;
    cell.DirectSortingId.clear();
  }
  winners_.clear();
}

void SBSSortingGrid::Reset() {
  ClearEntityRefs();
  for (SBSSortingCell& cell : cells_) cell.Priority = -1;
  ranks_.clear();
  anchorPriorities_.clear();
}

void SBSSortingGrid::Sort() {
  // The job is given no `Sorted` flags, so only the recursive form leaves out cells that are
  // already marked.
  if (UseJobScan && !EnableDebugLog) {
    ScanWithJob();
  } else {
    CalculatePriorityRecursive();
  }
  BuildRanks();
}

void SBSSortingGrid::CalculatePriorityRecursive() { RecursiveScan(*this).Run(); }

void SBSSortingGrid::ScanWithJob() {
  std::unordered_map<std::string_view, int> handleOfId;
  std::vector<int> handles;
  handles.reserve(cells_.size());
  for (const SBSSortingCell& cell : cells_) {
    const std::string& id = cell.EntityId();
    const int unused = static_cast<int>(handleOfId.size());
    // Ids are numbered by first appearance: A, A, nothing, B become 0, 0, `kNoHandle`, 1. The
    // map's views point into the cells and parts, which do not change during the scan.
    handles.push_back(id.empty() ? TopoScanJob::kNoHandle
                                 : handleOfId.try_emplace(id, unused).first->second);
  }

  std::vector<int> priorities(cells_.size());
  std::vector<int> winnerPriority(handleOfId.size());
  std::vector<int> winnerIndex(handleOfId.size());
  TopoScanJob{SizeX(), SizeY(), handles, priorities, winnerPriority, winnerIndex}.Execute();

  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i].Priority = priorities[i];
  winners_.clear();
  // Each handle came from at least one cell, so each has a winner to look up.
  for (const int index : winnerIndex) winners_[cells_[index].EntityId()] = &cells_[index];
}

void SBSSortingGrid::BuildRanks() {
  std::vector<Anchor> anchors;
  for (const auto& [id, cell] : winners_) {
    if (cell->EntityPart) anchors.emplace_back(cell->Priority, &id);
  }
  std::ranges::sort(anchors, AnchorPriorityComparer);
  ChooseStride(static_cast<int>(anchors.size()));

  ranks_.clear();
  anchorPriorities_.clear();
  for (const auto& [priority, id] : anchors) {
    // The count is read before the priority is added, so the first anchor gets rank 0. The
    // priorities end up ascending, as the binary search in `GetCharSortingOrderAtPriority` needs.
    ranks_[*id] = AnchorCount();
    anchorPriorities_.push_back(priority);
  }
}

// The band of 29000 holds 3625 anchors at the usual stride of 8. With 5000 anchors the stride
// becomes 5, and above 14500 it stays at 2. No anchors means an early return, before the division.
void SBSSortingGrid::ChooseStride(int anchorCount) {
  constexpr int kBand = TOPO_ORDER_BASE - TOPO_ORDER_MIN;
  // At 2 there is still one free order between two ranks. The clamp in
  // `GetCharSortingOrderAtPriority` also needs an upper bound of at least 1.
  constexpr int kNarrowestStride = 2;
  stride_ = TOPO_ORDER_STRIDE;
  if (anchorCount <= kBand / TOPO_ORDER_STRIDE) return;
  stride_ = std::max(kNarrowestStride, kBand / anchorCount);
  Log::Error(
      Format("[SortingGrid] 参与排序的实体数 {0} 超出刻度容量(band={1}, 默认 stride={2}), "
             "已自动收窄 stride={3}, size=({4},{5})。"
             "stride<2 会让角色(-1)/debris(+1)撞上相邻名次, 需要扩带宽或分层。",
             anchorCount, kBand, TOPO_ORDER_STRIDE, stride_, SizeX(), SizeY()));
}

int SBSSortingGrid::GetSortingOrder(const std::string& entityId) const {
  const auto rank = ranks_.find(entityId);
  return rank == ranks_.end() ? TOPO_ORDER_MIN : TOPO_ORDER_BASE - rank->second * stride_;
}

// With anchors at 4, 6 and 8 and a stride of 8, priority 6 has two anchors in front, as an equal
// one counts. Slot 1 then gives 29991, between the ranks at 29992 and 29984. With no anchor in
// front the result is above `TOPO_ORDER_BASE`.
int SBSSortingGrid::GetCharSortingOrderAtPriority(int rawPriority, int subSlot) const {
  const auto anchorsInFront = static_cast<int>(
      std::ranges::upper_bound(anchorPriorities_, rawPriority) - anchorPriorities_.begin());
  return TOPO_ORDER_BASE + (1 - anchorsInFront) * stride_ - std::clamp(subSlot, 1, stride_ - 1);
}

int SBSSortingGrid::GetCharSortingOrderAtCell(const SBSSortingCell& cell, int subSlot) const {
  return GetCharSortingOrderAtPriority(cell.Priority, subSlot);
}

}  // namespace Zelt::SimBuildSystemV2
