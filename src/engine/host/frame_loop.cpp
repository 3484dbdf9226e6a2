#include "engine/host/frame_loop.h"

#include "engine/android/android_bridge.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/tween.h"
#include "engine/audio/speaker.h"
#include "engine/base/console.h"
#include "engine/behavior/behavior_agent.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/pointer_dispatch.h"
#include "engine/host/host.h"
#include "engine/host/preferences.h"
#include "engine/host/time.h"
#include "engine/net/http.h"
#include "engine/package/packages.h"
#include "engine/scene/life_cycle.h"
#include "engine/scene/scene.h"
#include "engine/tasks/main_thread.h"
#include "engine/tasks/waits.h"

namespace Engine::FrameLoop {

void Step(double seconds) {
  Host& host = TheHost();
  Time::Advance(seconds);
  PointerDispatch::Step();

  LifeCycle::StartNewComponents();
  LifeCycle::Update();

  MainThread::RunPosted();
  Waits::Check();

  Tweens::AdvanceAll();
  Animator::AdvanceAll();
  BehaviorAgent::TickAll();
  SkeletonAnimation::AdvanceAll();

  LifeCycle::StartNewComponents();
  LifeCycle::LateUpdate();

  CallGuarded(Canvas::RefreshAll);
  if (host.draw) CallGuarded(host.draw);

  LifeCycle::FinishDestruction();
  host.input.EndFrame();
}

void Shutdown() {
  Waits::Abandon();  // first, while the services that their scope guards touch are still there
  Scenes::DestroyAll();
  Waits::Abandon();  // those that an OnDestroy began
  Packages::Shutdown();
  Http::Shutdown();
  Android::Shutdown();
  MainThread::DropPosted();
  Tweens::KillAll();
  Speaker::Close();
  LifeCycle::FinishDestruction();
  CallGuarded(Preferences::Save);
}

}  // namespace Engine::FrameLoop
