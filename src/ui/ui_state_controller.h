#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

/// The values of "ToState".
struct UIStates {
  static constexpr int Normal = 1;
  static constexpr int Selected = 2;
  static constexpr int Disabled = 3;
  static constexpr int Locked = 4;
  static constexpr int Closed = 10;
  static constexpr int Open = 11;
};

/// The values of "CompleteStatus".
struct UIStateCompleteStatus {
  static constexpr int Idle = 0;
  static constexpr int Pending = 1;
  static constexpr int Completed = 2;
};

/// Changes an element's look by writing the parameters of the animator beside it.
///
/// A plain setter only writes. Its `Async` form then plays the entered state from its start and
/// waits its length in unscaled time; its `Instant` form jumps to that state's end a frame later.
/// Selection is on layer 0, the lock and "ToState" on layer 1, and completion on layer 2.
class UIStateController : public Engine::Component {
 public:
  static constexpr int ParamToStateHash = Engine::Animator::Hash("ToState");
  static constexpr int ParamSelectionHash = Engine::Animator::Hash("Selection");
  static constexpr int ParamLockedHash = Engine::Animator::Hash("Locked");
  static constexpr int ParamCompletedHash = Engine::Animator::Hash("Completed");
  static constexpr int ParamCompleteStatusHash = Engine::Animator::Hash("CompleteStatus");
  static constexpr int ParamStartFlowHash = Engine::Animator::Hash("StartFlow");
  static constexpr int ParamOther1Hash = Engine::Animator::Hash("Other1");
  static constexpr int ParamOther2Hash = Engine::Animator::Hash("Other2");

  // The first three are written again whenever it is enabled.
  bool Selected = false;
  bool Locked = false;
  bool Completed = false;
  int CompleteStatus = UIStateCompleteStatus::Idle;

  Engine::Ref<Engine::Animator> Animator() const;

  void SetSelection(bool b);
  Engine::Task<> SetSelectionAsync(bool b, Engine::CancellationToken token = {});
  Engine::Task<> SetSelectionInstant(bool b, Engine::CancellationToken token = {});

  void SetLock(bool b);
  Engine::Task<> SetLockAsync(bool b, Engine::CancellationToken token = {});
  Engine::Task<> SetLockInstant(bool b, Engine::CancellationToken token = {});

  void SetComplete(bool b);
  Engine::Task<> SetCompleteAsync(bool b, Engine::CancellationToken token = {});
  Engine::Task<> SetCompleteInstant(bool b, Engine::CancellationToken token = {});
  void SetCompleteStatus(int status);

  int CurrentState() const;
  void SetToState(int value);
  Engine::Task<> SetToStateAsync(int value, Engine::CancellationToken token = {});
  Engine::Task<> SetToStateInstant(int value, Engine::CancellationToken token = {});

  void SetFlow();
  void SetOther1(int value);
  void SetOther2(int value);

  /// A switch: shows it open or closed at once, or moves it there.
  void SetInit_SliderBtn(bool Open);
  void SliderBtn_Change(bool Open);

  void PlaySync(const std::string& name, int layer);
  /// Waits the state's length in game time.
  Engine::Task<> PlayAsync(std::string name, int layer, Engine::CancellationToken token = {});
  void PlayInstant(const std::string& name, int layer, const Engine::CancellationToken& token = {});

  void ClearState() {}

 private:
  void OnEnable() override;
  void OnDisable() override;

  Engine::Task<> PlayEnteredState(int layer, Engine::CancellationToken token);
  Engine::Task<> FinishEnteredState(int layer);

  mutable Engine::Ref<Engine::Animator> animator_;
};

}  // namespace Quarn::GameFramework
