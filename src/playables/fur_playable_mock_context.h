#pragma once

#include <memory>
#include <vector>

#include "engine/animation/skeleton_animation.h"
#include "engine/animation/tween.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tasks/cancellation.h"
#include "engine/tilemap/grid.h"
#include "playables/char_turn_flag.h"
#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/sbs_entity.h"

namespace r417::GameCore {

class FurPlayableMock;

/// A character of a preview.
struct FurPlayableMockChar {
  /// Its child 0 is the front view and its child 1 the back view, each a skeleton animation.
  Engine::Ref<Engine::Transform> Root;

  Engine::Ref<Engine::SkeletonAnimation> FrontSkeleton;
  Engine::Ref<Engine::SkeletonAnimation> BackSkeleton;
  Engine::Ref<Engine::MeshRenderer> FrontRenderer;
  Engine::Ref<Engine::MeshRenderer> BackRenderer;

  static void Describe(Engine::Fields<FurPlayableMockChar>& fields);

  /// Finds the skeletons and renderers below `Root`.
  void Init();
};

/// The state of one preview run. The lists have one entry for each character that it began with.
struct FurPlayableMockContext {
  int EntityInsId = 0;
  Engine::Ref<Zelt::SimBuildSystemV2::SBSEntity> Entity;
  SlotRef ActiveSlot;
  Engine::Ref<FurPlayableMock> Player;
  std::vector<Engine::Tween> CharTweens;
  std::vector<CharTurnFlag> CharTurnFlags;
  Engine::Ref<Engine::Grid> Grid;
  bool Flip = false;
  /// The entity's direction when the run began.
  int EntityDir = 1;
  /// In game time.
  std::vector<double> CharAnimEndTimes;
  std::shared_ptr<Engine::CancellationSource> CTS;

  /// The player's own, so what `Init` finds in one run is there in the next.
  std::vector<FurPlayableMockChar>& Characters() const;
  bool IsCancelled() const { return CTS && CTS->IsCancelled(); }
  /// Also stops every move.
  void Cancel();
  void KillAllTweens();
};

}  // namespace r417::GameCore
