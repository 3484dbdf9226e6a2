/*
 * Keeps furniture on a grid so that no two pieces cover the same cell, and renews the drawing
 * order after each placement. Furnish takes over the child pieces one by one and places each
 * through TryPlace, which later moves use too. TryPlace stores the new cell and direction before
 * it calls OnPlaced, where the two kinds of area differ: one scans its whole grid again, the other
 * passes the placed piece to a controller.
 */
#include "furniture_area.h"

#include <algorithm>

#include "engine/base/format.h"
#include "simbuild/sorting/sbs_sorting_adapter.h"

namespace Sample {

using namespace Engine;
using namespace SBS;

namespace {

constexpr int kFurnitureBaseline = 3;

// Shared by all areas, so an id given out in one does not come up again in another.
int lastEntityInsId = 0;

Ref<SBSSortingAdapter> AdapterOf(const Furniture& piece) {
  if (const auto present = piece.Owner().GetComponent<SBSSortingAdapter>()) return present;
  const Ref<SBSSortingAdapter> adapter = piece.Owner().AddComponent<SBSSortingAdapter>();
  adapter->RuntimeInit(piece.Entity().EntityInsId);
  adapter->SetSortingId(piece.Part().SortingId);
  adapter->OnApplySortingOrder = [adapter, part = Ref(&piece.Part())] {
    part->ApplySortingOrder(adapter->BaseSortingOrder());
  };
  return adapter;
}

}  // namespace

void FurnitureArea::Describe(Fields<FurnitureArea>& fields) {
  fields.Add("grid", &FurnitureArea::grid);
}

void FurnitureArea::Furnish() {
  for (const Ref<Furniture>& piece : Owner().GetComponentsInChildren<Furniture>()) {
    piece->Owner().SetParent(grid->GetEntityRootByBaseLine(kFurnitureBaseline)->Owner());
    piece->Entity().EntityInsId = ++lastEntityInsId;
    piece->Entity().RuntimeInit();
    // The second piece, if named "Sofa", becomes "Sofa_2", which keeps pieces of the same name
    // apart. This must precede TryPlace, because OnPlaced looks orders up by this id.
    piece->Part().SortingId = Format("{0}_{1}", piece->Owner().name, lastEntityInsId);
    pieces_.push_back(piece);
    if (!TryPlace(*piece, piece->cell, piece->dir)) {
      throw Error(ErrorKind::Content, "there is no room for " + piece->Owner().name);
    }
  }
}

Ref<Furniture> FurnitureArea::PieceAt(Vec2 world) const {
  Ref<Furniture> foremost;
  for (const Ref<Furniture>& piece : pieces_) {
    if (!piece->Entity().GetActiveCollider()->OverlapPoint(world)) continue;
    // On equal orders the piece that was furnished first wins.
    if (!foremost || piece->Part().CurrentSortingOrder() > foremost->Part().CurrentSortingOrder()) {
      foremost = piece;
    }
  }
  return foremost;
}

bool FurnitureArea::TryPlace(Furniture& piece, Vec2i cell, int dir) {
  CellSet free = grid->BuildPlaceableCells();
  for (const Ref<Furniture>& other : pieces_) {
    // A piece does not block itself, so it can move by one cell onto ground it covers now, or turn
    // on the spot.
    if (other.Get() == &piece) continue;
    for (const Vec2i& taken : other->CellsAt(other->cell, other->dir)) free.erase(taken);
  }
  const auto isFree = [&](Vec2i wanted) { return free.contains(wanted); };
  if (!std::ranges::all_of(piece.CellsAt(cell, dir), isFree)) return false;

  piece.cell = cell;
  piece.dir = dir;
  piece.ShowOn(*grid);
  OnPlaced(piece);
  return true;
}

ENGINE_REGISTER_TYPE(ScannedArea);

void ScannedArea::OnPlaced(Furniture& /*piece*/) {
  SBSSortingGrid& scan = *grid->SortingGrid;
  // Without this, a piece that has moved would still be entered at its former cells.
  scan.ClearEntityRefs();
  for (const Ref<Furniture>& piece : pieces_) {
    for (const Vec2i& cell : piece->CellsAt(piece->cell, piece->dir)) {
      scan.GetCellAbs(cell.x, cell.y).EntityPart = piece->Part();
    }
  }
  scan.Sort();
  // One move can shift the rank of others, so the order is applied to every piece.
  for (const Ref<Furniture>& piece : pieces_) {
    piece->Part().ApplySortingOrder(scan.GetSortingOrder(piece->Part().SortingId));
  }
}

void ControlledArea::Describe(Fields<ControlledArea>& fields) {
  fields.Include<FurnitureArea>();
  fields.Add("controller", &ControlledArea::controller);
}
ENGINE_REGISTER_TYPE(ControlledArea);

void ControlledArea::OnPlaced(Furniture& piece) {
  const Vec2i size = piece.SizeFacing(piece.dir);
  // The two ends of the footprint's diagonal: size (2, 1) at cell (3, 4) gives cells (3, 5) and
  // (5, 4).
  const Vec3 left = grid->CellToWorld({piece.cell + Vec2i(0, size.y), 0});
  const Vec3 right = grid->CellToWorld({piece.cell + Vec2i(size.x, 0), 0});

  const Ref<SBSSortingAdapter> adapter = AdapterOf(piece);
  adapter->Collider = piece.Entity().GetActiveCollider();
  adapter->isPoint = size.x == size.y;
  adapter->SetRealSortingPoint((left + right) / 2.0F);
  adapter->SetWorldSortingPoint1(left);
  adapter->SetWorldSortingPoint2(right);
  controller->AddOrUpdate(adapter);
  controller->Process();
}

}  // namespace Sample
