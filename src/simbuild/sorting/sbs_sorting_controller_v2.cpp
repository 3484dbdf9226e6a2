#include "simbuild/sorting/sbs_sorting_controller_v2.h"

#include <utility>

#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "engine/scene/transform.h"
#include "simbuild/sbs_global_setting_v2.h"
#include "simbuild/sorting/sorting_pass.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using Quarn::GameFramework::GUtil;
namespace Log = Quarn::GameFramework::Log;

ENGINE_REGISTER_TYPE(SBSSortingControllerV2);

void SBSSortingControllerV2::AddOrUpdate(const Ref<ISBSSortingObject>& object) {
  const std::string id = object->SortingId();
  if (id.empty()) {
    const Ref<Collider2D> collider = object->GetActiveCollider();
    Log::Error("Null sortingId " +
               (collider ? GUtil::GetHierarchyPath(collider->GetTransform()) : ""));
    throw Error(ErrorKind::Argument, "sortingId is null");
  }
  registry_.File(object, CalcSortingGridPos(object->GetWorldPosition()).x);
  pendingRemovals_.Erase(id);
  MarkDirty(id);
}

void SBSSortingControllerV2::Remove(const Ref<ISBSSortingObject>& object) {
  const SortingEntry* entry = registry_.Find(object);
  if (!entry) return;
  dirty_.insert(entry->id);
  pendingRemovals_.Insert(entry->id);
  if (const SortingSubGraph* subGraph = SubGraphOf(*entry)) {
    for (const std::string& member : subGraph->Members) {
      if (registry_.Find(member)) dirty_.insert(member);
    }
  }
  Trace("移除对象 " + entry->id);
}

void SBSSortingControllerV2::MarkDirty(const std::string& sortingId) {
  dirty_.insert(sortingId);
  Trace("标记对象 " + sortingId + " 为Dirty");
}

void SBSSortingControllerV2::MarkDirty(const Ids& sortingIds) {
  for (const std::string& id : sortingIds) {
    if (registry_.Find(id)) dirty_.insert(id);
  }
  Trace(Format("批量标记Dirty，数量: {0}", dirty_.size()));
}

void SBSSortingControllerV2::Process() {
  if (dirty_.empty()) return;
  const SortingLayer layer = SBSGlobalSettingV2::Required(this).GetSBSEntityLayerId();
  Trace(Format("开始处理Dirty对象，数量: {0}", dirty_.size()));

  // The orders go out only once the graphs are whole, since an object may answer by calling the
  // controller. What it marks dirty then is left for the next pass.
  const std::vector<Pass::Assignment> assignments = Pass(*this).Run(std::exchange(dirty_, IdSet()));
  for (const auto& [object, order] : assignments) {
    if (object) object->ApplySortingOrder(order, layer);
  }

  if (EnableDebugLog) GiveDebugTexts();
  ApplyPendingRemovals();
  Trace("Dirty对象处理完成");
  if (EnableDebugLog) LogDynamicSortingOrderStatus();
}

void SBSSortingControllerV2::ApplyPendingRemovals() {
  for (const std::string& id : std::exchange(pendingRemovals_, {})) {
    if (SortingEntry* entry = registry_.Find(id)) registry_.Unregister(*entry);
  }
}

void SBSSortingControllerV2::ClearAll() {
  registry_ = {};
  subGraphs_.clear();
  lastSubGraphId_ = 0;
  subGraphTopoOrder_.clear();
  globalSortedList_.clear();
  dirty_.clear();
}

Vec2i SBSSortingControllerV2::CalcSortingGridPos(Vec3 worldPosition) const {
  return Vec2i(StripOf(worldPosition, SBSGlobalSettingV2::Required(this).SortingGridSize));
}

int SBSSortingControllerV2::CompareISBSSortingObjects(const std::string& id1,
                                                      const std::string& id2) const {
  const Ref<ISBSSortingObject> first = ObjectOf(id1);
  const Ref<ISBSSortingObject> second = ObjectOf(id2);
  return id1 != id2 && first && second ? CompareDepth(*first, *second) : 0;
}

Ref<ISBSSortingObject> SBSSortingControllerV2::ObjectOf(const std::string& id) const {
  const SortingEntry* entry = registry_.Find(id);
  return entry ? entry->object : nullptr;
}

const SBSSortingControllerV2::SortingSubGraph* SBSSortingControllerV2::SubGraphOf(
    const SortingEntry& entry) const {
  const auto found = subGraphs_.find(entry.subGraph);
  return found == subGraphs_.end() ? nullptr : &found->second;
}

}  // namespace Zelt::SimBuildSystemV2
