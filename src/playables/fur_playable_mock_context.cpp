/*
 * Finds the views of a preview character and cancels a run. Handlers keep their moves in the
 * context's tween list, so cancelling sets the flag that they check and kills those moves as well.
 */
#include "playables/fur_playable_mock_context.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "playables/fur_playable_mock.h"

namespace r417::GameCore {

using namespace Engine;

void FurPlayableMockChar::Describe(Fields<FurPlayableMockChar>& fields) {
  fields.Add("Root", &FurPlayableMockChar::Root);
}

// A missing root, child or component leaves the fields as they were, so it can be called again at
// the start of every run.
void FurPlayableMockChar::Init() {
  const auto findView = [this](int child, Ref<SkeletonAnimation>& skeleton,
                               Ref<MeshRenderer>& renderer) {
    if (!Root || child >= Root->Owner().ChildCount()) return;
    skeleton = Root->Owner().Child(child).GetComponent<SkeletonAnimation>();
    if (skeleton) renderer = skeleton->Owner().GetComponent<MeshRenderer>();
  };
  findView(0, FrontSkeleton, FrontRenderer);
  findView(1, BackSkeleton, BackRenderer);
}

std::vector<FurPlayableMockChar>& FurPlayableMockContext::Characters() const {
  return Player->Characters;
}

void FurPlayableMockContext::Cancel() {
  if (CTS) CTS->Cancel();
  KillAllTweens();
}

void FurPlayableMockContext::KillAllTweens() {
  // Emptying each entry as it is killed keeps no handle to a dead move.
  for (Tween& tween : CharTweens) std::exchange(tween, {}).Kill();
}

}  // namespace r417::GameCore
