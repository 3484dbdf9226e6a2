/*
 * Keeps the set of objects to be ordered and runs the sorting passes over it. Registering, moving,
 * removing or marking an object only updates the registry and its dirty set; `Process` then lets a
 * `Pass` work out the orders, hands them to the objects and last carries out the pending removals.
 * The state sits behind a shared pointer, so that an object may call `ClearAll` while it is being
 * given its order. Calls that change the state throw while a pass is running.
 */
#include "simbuild/sorting/sbs_sorting_controller_v2.h"

#include <utility>

#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "engine/base/scope_guard.h"
#include "engine/scene/transform.h"
#include "simbuild/sbs_global_setting_v2.h"
#include "simbuild/sorting/sorting_pass.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using Quarn::GameFramework::GUtil;
namespace Log = Quarn::GameFramework::Log;

namespace {

// Hands the orders out one by one. `applied` counts the entries that are done: if the second of
// three objects throws, the guard marks the second and the third dirty again. After a full run the
// remaining span is empty and nothing is marked.
void ApplyOrders(const SortingEntries& entries, SortingLayer layer, SortingRegistry& registry) {
  std::size_t applied = 0;
  const ScopeGuard keepRestDirty([&] {
    for (SortingEntry* entry : std::span(entries).subspan(applied)) registry.MarkDirty(*entry);
  });
  for (const SortingEntry* entry : entries) {
    if (entry->object) entry->object->ApplySortingOrder(entry->order, layer);
    ++applied;
  }
}

}  // namespace

ENGINE_REGISTER_TYPE(SBSSortingControllerV2);

SBSSortingControllerV2::SBSSortingControllerV2() : state_(std::make_shared<SortingState>()) {}

void SBSSortingControllerV2::RefuseDuringPass() const {
  if (!passRunning_) return;
  throw Error(ErrorKind::InvalidOperation, "a sorting controller cannot change while it sorts");
}

// The constructor of `Pass` takes the state from here too, so a pass cannot be started from within
// another one.
SortingState& SBSSortingControllerV2::StateToChange() {
  RefuseDuringPass();
  return *state_;
}

void SBSSortingControllerV2::AddOrUpdate(const Ref<ISBSSortingObject>& object) {
  const std::string id = object->SortingId();
  if (id.empty()) {
    const Ref<Collider2D> collider = object->GetActiveCollider();
    Log::Error("Null sortingId " +
               (collider ? GUtil::GetHierarchyPath(collider->GetTransform()) : ""));
    throw Error(ErrorKind::Argument, "sortingId is null");
  }
  // Worked out before the registry is touched, so that an error from the object or the settings
  // leaves no half-filed entry behind.
  const int strip = CalcSortingGridPos(object->GetWorldPosition()).x;
  SortingRegistry& registry = StateToChange().registry;
  registry.File(registry.EntryOf(id), object, strip);
  MarkDirty(id);
}

void SBSSortingControllerV2::Remove(const Ref<ISBSSortingObject>& object) {
  SortingRegistry& registry = StateToChange().registry;
  SortingEntry* entry = registry.Find(object);
  if (!entry) return;
  // Without a dirty entry `Process` would return at once and the removal would keep waiting. The
  // registered members of the sub-graph are marked too, since their order may have hung on this
  // object.
  registry.MarkDirty(*entry);
  registry.ScheduleRemoval(*entry);
  if (const SubGraph* subGraph = state_->SubGraphOf(*entry)) {
    for (SortingEntry* member : subGraph->members) {
      if (member->IsRegistered()) registry.MarkDirty(*member);
    }
  }
  Trace("移除对象 " + entry->id);
}

void SBSSortingControllerV2::MarkDirty(const std::string& sortingId) {
  SortingRegistry& registry = StateToChange().registry;
  registry.MarkDirty(registry.EntryOf(sortingId));
  Trace("标记对象 " + sortingId + " 为Dirty");
}

void SBSSortingControllerV2::MarkDirty(const Ids& sortingIds) {
  SortingRegistry& registry = StateToChange().registry;
  for (const std::string& id : sortingIds) {
    if (SortingEntry* entry = registry.Find(id)) registry.MarkDirty(*entry);
  }
  Trace(Format("批量标记Dirty，数量: {0}", registry.Dirty().size()));
}

void SBSSortingControllerV2::Process() {
  if (!HasDirtyObjects()) return;
  // This copy keeps the entries that `ordered` points to alive when an object answers with
  // `ClearAll`, which only swaps `state_`.
  const std::shared_ptr<SortingState> state = state_;
  const SortingLayer layer = SBSGlobalSettingV2::Required(this).GetSBSEntityLayerId();
  Trace(Format("开始处理Dirty对象，数量: {0}", state->registry.Dirty().size()));

  // The orders go out only once the pass is over, since an object may answer by calling us.
  const SortingEntries ordered = Pass(*this).Run();
  ApplyOrders(ordered, layer, state->registry);

  if (EnableDebugLog) GiveDebugTexts();
  // Comes after the orders have gone out, because `ordered` may still point to the entries that go
  // away here.
  state->registry.ApplyPendingRemovals();
  Trace("Dirty对象处理完成");
  if (EnableDebugLog) LogDynamicSortingOrderStatus();
}

void SBSSortingControllerV2::ClearAll() {
  RefuseDuringPass();
  state_ = std::make_shared<SortingState>();
}

bool SBSSortingControllerV2::HasDirtyObjects() const { return !state_->registry.Dirty().empty(); }

bool SBSSortingControllerV2::IsEmpty() const { return state_->registry.Registered().empty(); }

Vec2i SBSSortingControllerV2::CalcSortingGridPos(Vec3 worldPosition) const {
  return Vec2i(StripOf(worldPosition, SBSGlobalSettingV2::Required(this).SortingGridSize));
}

int SBSSortingControllerV2::CompareISBSSortingObjects(const std::string& id1,
                                                      const std::string& id2) const {
  const SortingEntry* first = state_->registry.Find(id1);
  const SortingEntry* second = state_->registry.Find(id2);
  // Two unknown ids both give null and so count as equal. The answer comes from where the objects
  // are now, not from the last pass.
  if (first == second || !first || !second || !first->object || !second->object) return 0;
  return CompareDepth(*first->object, *second->object);
}

auto SBSSortingControllerV2::SubGraphDic() const -> std::map<int, SortingSubGraph> {
  std::map<int, SortingSubGraph> byId;
  for (const SubGraph& subGraph : state_->subGraphs) {
    SortingSubGraph shown{subGraph.id, IdsOf(subGraph.members), IdsOf(subGraph.localOrder), {}};
    for (const std::string& member : shown.Members) shown.LocalDependencies.try_emplace(member);
    // An edge holds two indices into the members. With members A, B, C the edge (0, 2) puts C into
    // the list of A, while B and C keep the empty lists made above.
    for (const auto [front, back] : subGraph.localDependencies) {
      shown.LocalDependencies[shown.Members[front]].push_back(shown.Members[back]);
    }
    byId.emplace(subGraph.id, std::move(shown));
  }
  return byId;
}

std::vector<int> SBSSortingControllerV2::SubGraphTopoOrder() const {
  return state_->subGraphTopoOrder;
}

auto SBSSortingControllerV2::GlobalSortedList() const -> Ids {
  return IdsOf(state_->globalSortedList);
}

}  // namespace Zelt::SimBuildSystemV2
