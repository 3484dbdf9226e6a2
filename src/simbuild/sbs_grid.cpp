/*
 * Runs one placement surface: it converts between cells and world positions, and gives placed
 * objects parents that fix their sorting. `RuntimeInit` has to come before any request for an
 * entity root, since it sizes the list that the roots are later made into. Positions pass through
 * two objects, `LayoutGrid` between cell and local space and `CellSpace` between local and world
 * space. Sorting orders build on the stack layer of the host part.
 */
#include "simbuild/sbs_grid.h"

#include <ranges>

#include "boot/services/g_util.h"
#include "engine/base/format.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sorting_group.h"
#include "simbuild/cells.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/sbs_const.h"
#include "simbuild/sbs_global_setting_v2.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using Quarn::GameFramework::GUtil;

namespace {

constexpr int kBaselineCount = 4;

// An object without an `SBSEntity` counts as not built in, so `ClearAll` removes it as well.
bool IsBuiltinEntity(const SceneObject& object) {
  const Ref<SBSEntity> entity = object.GetComponent<SBSEntity>();
  return entity && entity->IsBuiltin();
}

}  // namespace

void SBSGrid::Describe(Fields<SBSGrid>& fields) {
  fields.Add("GridId", &SBSGrid::GridId);
  fields.Add("PlaneType", &SBSGrid::PlaneType);
  fields.Add("ParentGrid", &SBSGrid::ParentGrid);
  fields.Add("GridDir", &SBSGrid::GridDir);
  fields.Add("legacyTmEdit", &SBSGrid::legacyTmEdit).Formerly("TmEdit");
  fields.Add("CellSpace", &SBSGrid::CellSpace);
  fields.Add("LayoutGrid", &SBSGrid::LayoutGrid);
  fields.Add("Cells", &SBSGrid::Cells);
  fields.Add("TmDeco", &SBSGrid::TmDeco);
  fields.Add("TmrDeco", &SBSGrid::tmrDeco_);
  fields.Add("GridSize", &SBSGrid::GridSize).Within(0, kLongestSide);
  fields.Add("DecoOnly", &SBSGrid::DecoOnly);
  fields.Add("FlatRoot", &SBSGrid::FlatRoot);
}
ENGINE_REGISTER_TYPE(SBSGrid);

void SBSGrid::RuntimeInit() {
  const auto path = [this] { return GUtil::GetHierarchyPath(GetTransform()); };
  if (initialized) throw Error(ErrorKind::InvalidOperation, path() + " already initialized");
  initialized = true;
  // A vertical grid sorts with direction 1 whatever `GridDir` holds.
  SortingGrid = std::make_shared<SBSSortingGrid>(GridSize.x, GridSize.y, IsVertical() ? 1 : GridDir,
                                                 IsVertical());
  if (Owner().GetComponent<SortingGroup>()) {
    throw Error(ErrorKind::InvalidOperation,
                "SbsGrid " + path() + "  SortingGroup already exists!");
  }

  AdoptDecoRenderer();
  CompleteCellSpace();
  // The slots start out null. `GetEntityRootByBaseLine` takes an empty list as the sign that this
  // method has not run.
  entityRoots.resize(kBaselineCount);
  for (const auto& collider :
       Owner().GetComponentsInChildren<Collider2D>(Search::IncludeInactive)) {
    collider->SetEnabled(false);
  }
}

// A renderer that is already set keeps its own sorting; only one found here through `TmDeco` is
// moved into the host's layer.
void SBSGrid::AdoptDecoRenderer() {
  if (tmrDeco_ || !TmDeco) return;
  tmrDeco_ = TmDeco->Owner().GetComponent<TilemapRenderer>();
  if (tmrDeco_) SortInHostLayer(*tmrDeco_, SBSConst::kDecoOrder);
}

// The old tilemap counts only while `CellSpace` is unset, and then it replaces `LayoutGrid` even
// if that was set. Its renderer is switched off because it now serves for positions alone.
void SBSGrid::CompleteCellSpace() {
  if (!CellSpace && legacyTmEdit) {
    CellSpace = legacyTmEdit->GetTransform();
    LayoutGrid = legacyTmEdit->LayoutGrid();
    if (const auto renderer = legacyTmEdit->Owner().GetComponent<TilemapRenderer>()) {
      renderer->SetEnabled(false);
    }
  }
  if (!LayoutGrid && CellSpace) LayoutGrid = CellSpace->Owner().GetComponentInParent<Grid>();
}

// Decoration at offset 100 on stack layer 2 gets order 2 * 200 + 100 = 500. Throws when the
// settings are not set.
void SBSGrid::SortInHostLayer(Sortable& sortable, int offset) const {
  sortable.sortingLayer = SBSGlobalSettingV2::Required(this).GetSBSEntityLayerId();
  sortable.sortingOrder = SBSConst::OrderInLayer(HostStackLayer(), offset);
}

CellSet SBSGrid::BuildPlaceableCells() const {
  return Cells.IsEmpty() ? SBSCellMask::FullRect(GridSize).ToCells() : Cells.ToCells();
}

// The first answer is kept, so moving the grid under another part or changing that part's
// `StackLayer` later has no effect here.
int SBSGrid::HostStackLayer() const {
  if (!hostStackLayer) {
    const Ref<SBSEntityPart> part = Owner().GetComponentInParent<SBSEntityPart>();
    hostStackLayer = part ? part->StackLayer : 0;
  }
  return *hostStackLayer;
}

Ref<Transform> SBSGrid::GetEntityRootByBaseLine(int baseline) {
  if (entityRoots.empty()) {
    throw Error(ErrorKind::InvalidOperation, Owner().name + ": the grid is not initialized");
  }
  if (baseline < 0 || baseline >= kBaselineCount) {
    throw Error(ErrorKind::OutOfRange,
                Format("{0}: there is no baseline {1}", Owner().name, baseline));
  }
  if (entityRoots[baseline]) return entityRoots[baseline];

  const Ref<SceneObject> root = SceneObject::Create(Format("entityRoot_{0}", baseline), Owner());
  if (!FlatRoot) {
    // Horizontal roots take offsets 102 to 105 and vertical ones 106 to 109, which keeps both
    // above the decoration at 100 and below the first cover at 110. A fifth baseline would make
    // the two ranges overlap.
    const int first = SBSConst::kEntityRootOrder + (IsVertical() ? VERTICAL_ENTITY_ROOT_OFFSET : 0);
    SortInHostLayer(*root->AddComponent<SortingGroup>(), first + baseline);
  }
  return entityRoots[baseline] = root->GetTransform();
}

void SBSGrid::ClearAll() {
  for (const Ref<Transform>& root : entityRoots) {
    if (!root) continue;
    // The loop runs over a copy of the child list, so destroying objects does not disturb it. The
    // roots themselves stay for reuse.
    const std::vector<Ref<SceneObject>> placed = root->Owner().Children();
    for (const Ref<SceneObject>& object : std::views::reverse(placed)) {
      if (object && !IsBuiltinEntity(*object)) object->Destroy();
    }
  }
  if (TmDeco) TmDeco->ClearAllTiles();
}

// Needs both `LayoutGrid` and `CellSpace`, as do `WorldToCell` and `GetCellCenterWorld`;
// `HasCellSpace` tells whether they are set.
Vec3 SBSGrid::CellToWorld(Vec3i cell) const { return LocalToWorld(CellToLocalInterpolated(cell)); }

Vec3i SBSGrid::WorldToCell(Vec3 world) const {
  return LayoutGrid->LocalToCell(CellSpace->InverseTransformPoint(world));
}

Vec3 SBSGrid::GetCellCenterWorld(Vec3i cell) const {
  return LocalToWorld(LayoutGrid->GetCellCenterLocal(cell));
}

Vec3 SBSGrid::CellToLocalInterpolated(Vec3 cell) const {
  return LayoutGrid->CellToLocalInterpolated(cell);
}

Vec3 SBSGrid::LocalToWorld(Vec3 local) const { return CellSpace->TransformPoint(local); }

// A negative `GridSize` counts as 0 here.
BoundsInt SBSGrid::cellBounds() const {
  return Cells.IsEmpty() ? BoundsInt{{}, {glm::max(GridSize, 0), 1}} : Cells.Bounds();
}

}  // namespace Zelt::SimBuildSystemV2
