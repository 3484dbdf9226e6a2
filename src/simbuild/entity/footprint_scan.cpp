/*
 * Walks an entity and its built-in children depth first and reports layout conflicts as lines of
 * text. For each host it compares the cells of the host's own parts, then the grids meant to
 * coincide, then the children built into each part, and after those it descends into the children.
 * Cells go to whoever claims them first, and later claimants are reported against that owner. The
 * groups that reports are made from sit in insertion-ordered maps, so lines follow the order of
 * discovery and not that of a hash.
 */
#include "simbuild/entity/footprint_scan.h"

#include <tsl/ordered_map.h>

#include <algorithm>
#include <unordered_map>

#include "engine/base/text.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/entity/scan_report.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

using CellList = std::vector<Vec2i>;

std::string CellsText(const CellList& cells) {
  std::vector<std::string> texts;
  for (const Vec2i& cell : cells) texts.push_back(Format("({0},{1})", cell.x, cell.y));
  return Join(texts, ", ");
}

/// Unsigned, so that absurd positions wrap around instead of overflowing.
Vec2i Moved(Vec2i cell, Vec2i offset) { return glm::uvec2(cell) + glm::uvec2(offset); }

/// The cells of a built-in child on its host's grid.
struct Footprint {
  // Distinct cells, in the order in which they were first covered.
  CellList cells;
  // One entry for each repeat: a cell covered three times appears here twice.
  CellList coveredAgain;
};

Footprint FootprintOf(const SBSEntity& child) {
  Footprint footprint;
  CellSet seen;
  for (const Ref<SBSEntityPart>& part : SetEntries(child.Parts)) {
    for (const Vec2i local : part->EnumOccLocalCells()) {
      const Vec2i own = Moved(local, part->Pos);
      // The flip swaps the axes after the part's position is added and before the child's. Local
      // (1,0) in a part at (2,0) is (3,0), flipped (0,3), and for a child at (10,10) it lands on
      // (10,13). Another order would put the cell elsewhere.
      const Vec2i cell = Moved(child.BuiltinFlip ? Vec2i(own.y, own.x) : own, child.BuiltinPos);
      (seen.insert(cell).second ? footprint.cells : footprint.coveredAgain).push_back(cell);
    }
  }
  return footprint;
}

struct PartGrid {
  // The slot in `Parts`, kept for the report. The grid beside it is borrowed, not owned.
  int partIndex;
  const SBSGrid* grid;
};

/// The grids of one direction, plane and stack layer, which are meant to lie on one another.
struct TwinGrids {
  std::vector<PartGrid> decoration;
  std::vector<PartGrid> furniture;
};

class FootprintScan {
 public:
  explicit FootprintScan(ScanReport& report) : report_(report) {}

  void ScanHost(const SBSEntity& host) {
    // Children that list each other would otherwise be scanned for ever.
    if (std::ranges::find(chain_, &host) != chain_.end()) return;
    // The chain holds just the hosts above the current one, not all that were visited. An entity
    // that is built in at two places is therefore scanned in both, and the pop at the end must
    // match this push.
    chain_.push_back(&host);
    CheckPartOverlap(host);
    CheckTwinGrids(host);
    for (int index = 0; index < std::ssize(host.Parts); ++index) {
      // Empty slots are skipped but still counted, so the numbers in the reports match the slots
      // in `Parts`.
      if (!host.Parts[index]) continue;
      CheckChildren(host, index);
      for (const auto& child : SetEntries(host.Parts[index]->BuiltinEntities)) ScanHost(*child);
    }
    chain_.pop_back();
  }

 private:
  void CheckPartOverlap(const SBSEntity& entity) {
    std::unordered_map<Vec2i, int> owners;
    tsl::ordered_map<Vec2i, CellList> sharedByPair;
    for (int index = 0; index < std::ssize(entity.Parts); ++index) {
      const Ref<SBSEntityPart>& part = entity.Parts[index];
      if (!part) continue;
      for (const Vec2i local : part->EnumOccLocalCells()) {
        // An occupied cell keeps its first owner. If parts 0, 1 and 2 all cover one cell, the
        // pairs (0,1) and (0,2) are recorded, but not (1,2).
        const auto [owner, isFirst] = owners.try_emplace(Moved(local, part->Pos), index);
        if (!isFirst) sharedByPair[{owner->second, index}].push_back(owner->first);
      }
    }
    // One line for each pair of parts, with all their shared cells, instead of a line per cell.
    for (const auto& [pair, cells] : sharedByPair) {
      const SBSEntityPart& first = *entity.Parts[pair.x];
      const SBSEntityPart& second = *entity.Parts[pair.y];
      report_.Add(
          "[顶层Part占位重叠] '{0}' Part[{1}](Pos={2},OccSize={3}) 与 "
          "Part[{4}](Pos={5},OccSize={6}) 在 {7} 格重叠: [{8}] "
          "—— 运行时 InitHouseEntity 会在此抛异常, 请消除两 Part 的 OccSize 包围盒交集。",
          entity, pair.x, first.Pos, first.OccSize, pair.y, second.Pos, second.OccSize,
          cells.size(), CellsText(cells));
    }
  }

  void CheckTwinGrids(const SBSEntity& entity) {
    tsl::ordered_map<Vec3i, TwinGrids> groups;
    for (int index = 0; index < std::ssize(entity.Parts); ++index) {
      const Ref<SBSEntityPart>& part = entity.Parts[index];
      if (!part) continue;
      for (const Ref<SBSGrid>& grid : SetEntries(part->SurfaceGridList)) {
        if (!grid->HasCellSpace()) continue;
        // Grids are compared only when direction, plane and stack layer all agree. The presence of
        // `TmDeco` then decides which of the two sides a grid is on.
        auto& group = groups[{grid->GridDir, static_cast<int>(grid->PlaneType), part->StackLayer}];
        (grid->TmDeco ? group.decoration : group.furniture).push_back({index, grid.Get()});
      }
    }
    for (const auto& [key, group] : groups) {
      // Each decoration grid meets each furniture grid of its group, across parts as well. A group
      // with one kind only yields nothing.
      for (const PartGrid decoration : group.decoration) {
        for (const PartGrid furniture : group.furniture) {
          CompareTwins(entity, decoration, furniture);
        }
      }
    }
  }

  void CompareTwins(const SBSEntity& entity, PartGrid decoration, PartGrid furniture) {
    const std::string label =
        Format("'{0}' Dir={1} {2}: deco层 Part[{3}]'{4}' 与 家具层 Part[{5}]'{6}'",
               report_.PathOf(entity.Owner()), decoration.grid->GridDir, decoration.grid->PlaneType,
               decoration.partIndex, decoration.grid->Owner().name, furniture.partIndex,
               furniture.grid->Owner().name);

    // Takes the decoration grid's cell (0,0) into the world and back into the furniture grid's
    // cells. The result is the offset between the two in whole cells, and zero when they line up.
    const Vec3i origin = furniture.grid->WorldToCell(decoration.grid->CellToWorld({}));
    if (origin != Vec3i()) {
      report_.Add(
          "[孪生格原点错位] {0} 原点差 ({1},{2}) 格 —— deco 层的格(0,0)落在家具层的格({1},{2})上。"
          "请把两层 TmEdit 的 Transform 对齐 (通常是其中一层的 Tilemap 节点位置或 tile "
          "起始格画偏了)。",
          label, origin.x, origin.y);
    }

    // Compared with a squared length, so the sizes may differ by a little under 1e-5 in length.
    constexpr float kSameSizeBelow = 1e-10F;
    const Grid& a = *decoration.grid->LayoutGrid;
    const Grid& b = *furniture.grid->LayoutGrid;
    const Vec3 difference = a.cellSize - b.cellSize;
    // Reached even when the origins differ, so one pair of grids can give two reports.
    if (glm::dot(difference, difference) < kSameSizeBelow && a.cellLayout == b.cellLayout) return;
    report_.Add(
        "[孪生格布局不一致] {0} cellSize {1} vs {2}, cellLayout {3} vs {4} "
        "—— 两层必须用同一套格子参数。",
        label, a.cellSize, b.cellSize, a.cellLayout, b.cellLayout);
  }

  void CheckChildren(const SBSEntity& host, int partIndex) {
    // By direction, plane and baseline, and then by cell.
    std::unordered_map<Vec3i, std::unordered_map<Vec2i, const SBSEntity*>> claims;
    for (const Ref<SBSEntity>& child : SetEntries(host.Parts[partIndex]->BuiltinEntities)) {
      const Footprint footprint = FootprintOf(*child);
      if (!footprint.coveredAgain.empty()) ReportSelfOverlap(*child, footprint.coveredAgain);

      // The claims last for all children of this one part, so children of different parts are
      // never compared, nor are those that differ in direction, plane or baseline.
      auto& claimed = claims[{child->BuiltinDir, static_cast<int>(child->BuiltinPlane),
                              child->BuiltinBaseline}];
      tsl::ordered_map<const SBSEntity*, CellList> sharedWith;
      for (const Vec2i& cell : footprint.cells) {
        // Answers the earlier claimant, or this child if the cell was free. If A holds (0,0) and
        // (1,0) and B covers (1,0) and (2,0), then (1,0) is listed against A and (2,0) becomes
        // B's.
        const SBSEntity* claimant = claimed.try_emplace(cell, child.Get()).first->second;
        if (claimant != child.Get()) sharedWith[claimant].push_back(cell);
      }
      for (const auto& [other, cells] : sharedWith) {
        report_.Add(
            "[占位冲突] 宿主 '{0}' Part[{1}] Dir={2} Baseline={3}: '{4}' (Pos={5},Flip={6}) "
            "与 '{7}' (Pos={8},Flip={9}) 在格子 [{10}] 重叠。",
            host, partIndex, child->BuiltinDir, child->BuiltinBaseline, *child, child->BuiltinPos,
            child->BuiltinFlip, *other, other->BuiltinPos, other->BuiltinFlip, CellsText(cells));
      }
    }
  }

  void ReportSelfOverlap(const SBSEntity& child, const CellList& cells) {
    report_.Add(
        "[自身Part重叠] '{0}' (BuiltinPos={1}, Flip={2}) 的多个 Part 落在同一格 "
        "[{3}] —— 请检查该实体各 Part 的 Pos / OccSize。",
        child, child.BuiltinPos, child.BuiltinFlip, CellsText(cells));
  }

  ScanReport& report_;
  // The hosts from the root down to the one being scanned.
  std::vector<const SBSEntity*> chain_;
};

}  // namespace

std::vector<std::string> ScanFootprints(const SBSEntity& root) {
  ScanReport report(root.Owner());
  // The scan writes into `report` by reference, so the lines are taken only after it has run.
  FootprintScan(report).ScanHost(root);
  return report.Take();
}

}  // namespace Zelt::SimBuildSystemV2
