/*
 * Runs a slot's behaviour graph on an entity of the scene as a preview. `Play` finds the slot,
 * makes a context for the run, sets the bridge's handlers and restarts the graph. The handlers
 * belong to no instance: they find their run in a static map, by the entity id that the graph's
 * nodes pass. A run is cancelled and leaves the map when the graph reports its end to `OnPlayEnd`,
 * or when `Stop` or the component's destruction drops it.
 */
#include "playables/fur_playable_mock.h"

#include <algorithm>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "playables/behavior_bridge.h"
#include "playables/fur_playable_mock_handlers.h"

namespace r417::GameCore {

using namespace Engine;

namespace {

bool FacesBack(CharTurnFlag flag) {
  return flag == CharTurnFlag::BackL || flag == CharTurnFlag::BackR;
}

bool FacesLeft(CharTurnFlag flag) {
  return flag == CharTurnFlag::FrontL || flag == CharTurnFlag::BackL;
}

}  // namespace

ENGINE_REGISTER_TYPE(FurPlayableMock);

// A run is owned both by this map and by the component that began it, so erasing it here leaves
// the component's copy alive.
std::map<int, std::shared_ptr<FurPlayableMockContext>> FurPlayableMock::contextDic;

// `ActiveSlot`, `agent` and `context` are left out, as `Play` fills them in for each run.
void FurPlayableMock::Describe(Fields<FurPlayableMock>& fields) {
  fields.Add("Grid", &FurPlayableMock::Grid);
  fields.Add("TargetEntity", &FurPlayableMock::TargetEntity);
  fields.Add("Characters", &FurPlayableMock::Characters);
  fields.Add("PlayDir", &FurPlayableMock::PlayDir);
  fields.Add("SlotIndex", &FurPlayableMock::SlotIndex);
  fields.Add("Flip", &FurPlayableMock::Flip);
  fields.Add("MockEntityInsId", &FurPlayableMock::MockEntityInsId);
  fields.Add("isPlaying", &FurPlayableMock::isPlaying);
}

// A running preview is stopped before the checks, so a `Play` that fails one of them leaves
// nothing playing.
void FurPlayableMock::Play() {
  if (isPlaying) Stop();
  if (!TargetEntity) return Console::Error("[FurPlayableMock] TargetEntity is null");
  const SlotRef slot = FindSlot();
  if (!slot) return;
  ActiveSlot = slot;
  if (!slot->BehaviorGraph) {
    return Console::Error("[FurPlayableMock] BehaviorGraph is null on slot");
  }
  if (Characters.empty()) return Console::Error("[FurPlayableMock] No Characters assigned");

  // The context has to be in the map before the graph runs, because handlers that find none for
  // their id answer without doing anything.
  MakeContext();
  StartGraph();
  SetEntityScaleX(Flip ? -1 : 1);
  isPlaying = true;
}

// Ends the graph before dropping the context, so that its nodes do not go on asking for an id that
// has left the map. `agent` is null until a first run has started.
void FurPlayableMock::Stop() {
  if (agent) agent->End();
  DropContext();
  if (Flip && TargetEntity) SetEntityScaleX(1);
  isPlaying = false;
  Console::Log("<color=cyan>[FurPlayableMock]</color> <color=red>Stop</color>");
}

// Only the view being shown gets its scale; the hidden one gets its own when a later flag shows
// it. FrontL, for example, sets the front to -1, activates it and hides the back. A missing view
// is skipped.
void FurPlayableMock::ApplyTurnFlag(const FurPlayableMockChar& mockChar, CharTurnFlag flag) {
  const Ref<SkeletonAnimation> front = mockChar.FrontSkeleton;
  const Ref<SkeletonAnimation> back = mockChar.BackSkeleton;
  if (const auto& shown = FacesBack(flag) ? back : front) shown->scaleX = FacesLeft(flag) ? -1 : 1;
  if (front) front->Owner().SetActive(!FacesBack(flag));
  if (back) back->Owner().SetActive(FacesBack(flag));
}

// Null only when both views are missing.
Ref<SkeletonAnimation> FurPlayableMock::GetActiveSkeleton(const FurPlayableMockChar& mockChar,
                                                          CharTurnFlag flag) {
  const bool back = mockChar.BackSkeleton && (FacesBack(flag) || !mockChar.FrontSkeleton);
  return back ? mockChar.BackSkeleton : mockChar.FrontSkeleton;
}

CharTurnFlag FurPlayableMock::FlipTurnFlag(CharTurnFlag flag) {
  switch (flag) {
    case CharTurnFlag::FrontR:
      return CharTurnFlag::FrontL;
    case CharTurnFlag::FrontL:
      return CharTurnFlag::FrontR;
    case CharTurnFlag::BackL:
      return CharTurnFlag::BackR;
    case CharTurnFlag::BackR:
      return CharTurnFlag::BackL;
  }
  // Reached only by a value outside the enumerators, which comes back unchanged.
  return flag;
}

// Sets both views, so that the order holds when the character turns.
void FurPlayableMock::SetCharSortingOrder(const FurPlayableMockChar& mockChar, int order) {
  if (mockChar.FrontRenderer) mockChar.FrontRenderer->sortingOrder = order;
  if (mockChar.BackRenderer) mockChar.BackRenderer->sortingOrder = order;
}

// Direction 1 is the unturned one. Adding 7 before the second remainder keeps the count from 0 to
// 3 even for negative directions: 1 gives 0 turns, 2 gives 1, 4 gives 3. With direction 2, the
// offset (2, 1) becomes (-1, 2).
Vec2i FurPlayableMock::TransformSeatGridPos(Vec2i offset, int entityDir) {
  for (int turns = (entityDir % 4 + 7) % 4; turns > 0; --turns) offset = {-offset.y, offset.x};
  return offset;
}

// Raises the point by half a cell's height: by 0.25 where `cellSize.y` is 0.5.
Vec3 FurPlayableMock::SeatGridToWorld(const Engine::Grid& grid, Vec2i cell) {
  return grid.CellToWorld({cell, 0}) + Vec3(0, grid.cellSize.y / 2, 0);
}

// Looks before indexing, since `operator[]` would insert an empty entry for an unknown id. The
// caller shares ownership, so the context outlives an erase made meanwhile.
std::shared_ptr<FurPlayableMockContext> FurPlayableMock::TryGetContext(int id) {
  if (contextDic.contains(id)) return contextDic[id];
  Console::Warning(Format("[FurPlayableMock] No context for entityInsId={0}", id));
  return nullptr;
}

// The index must fit both the player's current list and the run's own. If a run began with 2
// characters, index 2 is refused after a third is added, and index 1 after one is removed. The
// pointer goes into the player's vector and is good only until that vector changes size.
FurPlayableMockChar* FurPlayableMock::TryGetMockChar(const FurPlayableMockContext& context,
                                                     int charIndex) {
  std::vector<FurPlayableMockChar>& characters = context.Characters();
  // One that was added during the run has no place in the context's lists.
  if (charIndex < 0 ||
      charIndex >= std::min(std::ssize(characters), std::ssize(context.CharTweens))) {
    Console::Warning(Format("[FurPlayableMock] charIndex {0} out of range", charIndex));
    return nullptr;
  }
  if (!characters[charIndex].Root) {
    Console::Warning(Format("[FurPlayableMock] Characters[{0}] has no Root", charIndex));
    return nullptr;
  }
  return &characters[charIndex];
}

// Success answers any outcome, and an unknown id too; the outcome affects only the log.
// `isPlaying` stays true, so the next `Play` still goes through `Stop`, which ends the graph and
// resets a flipped entity.
NodeStatus FurPlayableMock::OnPlayEnd(int furEntityInsId, const std::string& outcome) {
  const std::shared_ptr<FurPlayableMockContext> ended = TryGetContext(furEntityInsId);
  const bool succeeded = outcome == "succeed";
  Console::Log(
      Format("<color=cyan>[FurPlayableMock]</color> <color={0}>{1} PlayEnd {2}</color> entity={3}",
             succeeded ? "green" : "red", succeeded ? "O" : "X", outcome, furEntityInsId));
  if (ended) ended->Cancel();
  contextDic.erase(furEntityInsId);
  return NodeStatus::Success;
}

// Slots that the entity lists for `PlayDir` come first, and there a bad `SlotIndex` is an error.
// Only when that direction is absent or empty does the search go on to the authored list.
SlotRef FurPlayableMock::FindSlot() const {
  const auto& byDirection = TargetEntity->FurPlayableSlotDic();
  if (const auto slots = byDirection.find(PlayDir);
      slots != byDirection.end() && !slots->second.empty()) {
    if (SlotIndex >= 0 && SlotIndex < std::ssize(slots->second)) return slots->second[SlotIndex];
    Console::Error(Format("[FurPlayableMock] SlotIndex {0} out of range (count={1})", SlotIndex,
                          slots->second.size()));
    return {};
  }

  // An entity that has not been initialised has only its authored list.
  const auto info = TargetEntity->Owner().GetComponent<SBSFurPlayableInfo>();
  if (!info) {
    Console::Error("[FurPlayableMock] TargetEntity has no SBSFurPlayableInfo");
    return {};
  }
  const auto slot = std::ranges::find(info->Slots, PlayDir, &SBSFurPlayableSlot::Dir);
  if (slot == info->Slots.end()) return {};
  // The index counts through the whole authored list: for directions 1, 3, 3 and a `PlayDir` of 3,
  // it is 1.
  return {info, static_cast<int>(slot - info->Slots.begin())};
}

// Sizes the per-character lists once, and takes a new cancellation source, so that an earlier
// run's cancellation does not touch this one. End times begin at 0.
void FurPlayableMock::MakeContext() {
  const std::size_t count = Characters.size();
  context = contextDic[MockEntityInsId] = std::make_shared<FurPlayableMockContext>(
      FurPlayableMockContext{.EntityInsId = MockEntityInsId,
                             .Entity = TargetEntity,
                             .ActiveSlot = ActiveSlot,
                             .Player = this,
                             .CharTweens = std::vector<Tween>(count),
                             .CharTurnFlags = std::vector(count, CharTurnFlag::FrontR),
                             .Grid = Grid,
                             .Flip = Flip,
                             .EntityDir = TargetEntity->CurrentDir(),
                             .CharAnimEndTimes = std::vector<double>(count),
                             .CTS = std::make_shared<CancellationSource>()});
}

void FurPlayableMock::StartGraph() {
  agent = Owner().GetOrAddComponent<BehaviorAgent>();
  agent->SetGraph(ActiveSlot->BehaviorGraph);
  SetMockCharacterHandlers(BehaviorBridge::Instance());
  BehaviorBridge::Instance().SetFurPlayablePlayEndActionHandler(OnPlayEnd);
  // Set before the restart, so that the nodes have the id of this run from their first step.
  agent->SetVariable(kFurEntityInsIdVariable, MockEntityInsId);
  agent->Restart();
}

// Emptying the member first makes a second call do nothing, as when destruction follows `Stop`.
// The id comes from the context because `MockEntityInsId` may have been edited since.
void FurPlayableMock::DropContext() {
  if (const auto dropped = std::exchange(context, nullptr)) {
    dropped->Cancel();
    contextDic.erase(dropped->EntityInsId);
  }
}

// Needs a `TargetEntity`, which both callers check for. Height and depth keep their scale.
void FurPlayableMock::SetEntityScaleX(float x) const {
  Transform& transform = TargetEntity->GetTransform();
  transform.SetLocalScale({x, transform.LocalScale().y, transform.LocalScale().z});
}

}  // namespace r417::GameCore
