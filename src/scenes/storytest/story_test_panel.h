#pragma once

#include "engine/scene/component.h"

namespace Engine {
class Label;
}  // namespace Engine

namespace Quarn::GameFramework {

class GButton;

/// The least content of a story-test scene: it shows what `StoryTestStart` has loaded, and offers
/// its restart.
class StoryTestPanel : public Engine::Component {
 public:
  Engine::Ref<Engine::Label> Status;
  Engine::Ref<GButton> BtnRestart;

  static void Describe(Engine::Fields<StoryTestPanel>& fields);

 private:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace Quarn::GameFramework
