#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/behavior/behavior_agent.h"
#include "engine/scene/component.h"
#include "playables/fur_playable_mock_context.h"

namespace r417::GameCore {

/// Previews one playable of a piece of furniture without the gameplay code: it runs the slot's
/// graph, and answers the furniture nodes by moving and animating characters placed in the scene.
class FurPlayableMock : public Engine::Component {
 public:
  Engine::Ref<Engine::Grid> Grid;
  Engine::Ref<Zelt::SimBuildSystemV2::SBSEntity> TargetEntity;
  /// By character index.
  std::vector<FurPlayableMockChar> Characters;
  int PlayDir = 1;
  /// Among the slots of `PlayDir`.
  int SlotIndex = 0;
  /// Mirrors the furniture while it plays.
  bool Flip = false;
  int MockEntityInsId = 100;
  /// That of the last `Play`.
  SlotRef ActiveSlot;

  static void Describe(Engine::Fields<FurPlayableMock>& fields);

  /// Replaces seven handlers of `BehaviorBridge`. What keeps it from starting goes to the console.
  void Play();
  void Stop();

  /// Shows the front or the back view, mirrored for a left-facing flag.
  static void ApplyTurnFlag(const FurPlayableMockChar& mockChar, CharTurnFlag flag);
  /// The view that `flag` shows or, where that one is missing, the other.
  static Engine::Ref<Engine::SkeletonAnimation> GetActiveSkeleton(
      const FurPlayableMockChar& mockChar, CharTurnFlag flag);
  static CharTurnFlag FlipTurnFlag(CharTurnFlag flag);
  static void SetCharSortingOrder(const FurPlayableMockChar& mockChar, int order);
  /// A quarter turn anticlockwise for each direction after the first.
  static Engine::Vec2i TransformSeatGridPos(Engine::Vec2i offset, int entityDir);
  static Engine::Vec3 SeatGridToWorld(const Engine::Grid& grid, Engine::Vec2i cell);

  // These warn, and answer null, when there is none.
  static std::shared_ptr<FurPlayableMockContext> TryGetContext(int id);
  static FurPlayableMockChar* TryGetMockChar(const FurPlayableMockContext& context, int charIndex);

 private:
  void OnDestroy() override { DropContext(); }

  static Engine::NodeStatus OnPlayEnd(int furEntityInsId, const std::string& outcome);

  /// Empty where there is none.
  SlotRef FindSlot() const;
  void MakeContext();
  void StartGraph();
  void DropContext();
  void SetEntityScaleX(float x) const;

  /// The runs of all previews, by mock entity id.
  static std::map<int, std::shared_ptr<FurPlayableMockContext>> contextDic;

  bool isPlaying = false;
  Engine::Ref<Engine::BehaviorAgent> agent;
  std::shared_ptr<FurPlayableMockContext> context;
};

}  // namespace r417::GameCore
