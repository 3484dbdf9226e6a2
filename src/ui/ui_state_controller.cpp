/*
 * Turns state changes into animator parameters and, for the awaited forms, plays the state that
 * results. The `Async` forms end in `PlayEnteredState` and the `Instant` ones in
 * `FinishEnteredState`; both let a frame pass before they ask the layer for its state. Selection,
 * lock and completion are also kept in fields, from which `OnEnable` writes them again.
 */
#include "ui/ui_state_controller.h"

#include "engine/scene/scene_object.h"
#include "engine/tasks/waits.h"

namespace Quarn::GameFramework {
namespace {

using Engine::CancellationToken;
using Engine::Task;

constexpr int kSelectionLayer = 0;
// The lock and "ToState" share this layer, so the awaited form of either plays whatever state the
// layer is then in, even if the other parameter led there.
constexpr int kLockLayer = 1;
constexpr int kToStateLayer = 1;
constexpr int kCompletionLayer = 2;

}  // namespace

ENGINE_REGISTER_TYPE(UIStateController);

Engine::Ref<Engine::Animator> UIStateController::Animator() const {
  return Owner().GetCached(animator_);
}

void UIStateController::SetSelection(bool b) {
  Selected = b;
  Animator()->SetBool(ParamSelectionHash, b);
}

Task<> UIStateController::SetSelectionAsync(bool b, CancellationToken token) {
  SetSelection(b);
  co_await PlayEnteredState(kSelectionLayer, std::move(token));
}

// The token is not used: the wait is a single frame, and cancelling does not shorten it.
Task<> UIStateController::SetSelectionInstant(bool b, CancellationToken /*token*/) {
  SetSelection(b);
  co_await FinishEnteredState(kSelectionLayer);
}

void UIStateController::SetLock(bool b) {
  Locked = b;
  Animator()->SetBool(ParamLockedHash, b);
}

Task<> UIStateController::SetLockAsync(bool b, CancellationToken token) {
  SetLock(b);
  co_await PlayEnteredState(kLockLayer, std::move(token));
}

Task<> UIStateController::SetLockInstant(bool b, CancellationToken /*token*/) {
  SetLock(b);
  co_await FinishEnteredState(kLockLayer);
}

// Writes the same integer as `SetCompleteStatus`: true gives 2 and false gives 0. `Pending`, which
// is 1, can only be set through that method.
void UIStateController::SetComplete(bool b) {
  Completed = b;
  Animator()->SetInteger(ParamCompleteStatusHash,
                         b ? UIStateCompleteStatus::Completed : UIStateCompleteStatus::Idle);
}

Task<> UIStateController::SetCompleteAsync(bool b, CancellationToken token) {
  SetComplete(b);
  co_await PlayEnteredState(kCompletionLayer, std::move(token));
}

Task<> UIStateController::SetCompleteInstant(bool b, CancellationToken /*token*/) {
  SetComplete(b);
  co_await FinishEnteredState(kCompletionLayer);
}

void UIStateController::SetCompleteStatus(int status) {
  CompleteStatus = status;
  Animator()->SetInteger(ParamCompleteStatusHash, status);
}

// Reads the parameter, not the state being played, so it gives the new value right after
// `SetToState`, before the animator has moved.
int UIStateController::CurrentState() const { return Animator()->GetInteger(ParamToStateHash); }

void UIStateController::SetToState(int value) { Animator()->SetInteger(ParamToStateHash, value); }

Task<> UIStateController::SetToStateAsync(int value, CancellationToken token) {
  SetToState(value);
  co_await PlayEnteredState(kToStateLayer, std::move(token));
}

Task<> UIStateController::SetToStateInstant(int value, CancellationToken /*token*/) {
  SetToState(value);
  co_await FinishEnteredState(kToStateLayer);
}

void UIStateController::SetFlow() { Animator()->SetTrigger(ParamStartFlowHash); }

void UIStateController::SetOther1(int value) { Animator()->SetInteger(ParamOther1Hash, value); }

void UIStateController::SetOther2(int value) { Animator()->SetInteger(ParamOther2Hash, value); }

// Jumps straight to the resting state, whereas `SliderBtn_Change` fires a trigger and leaves the
// movement to the animator's transitions.
void UIStateController::SetInit_SliderBtn(bool Open) {
  Animator()->Play(Engine::Animator::Hash(Open ? "Idle_Open" : "Idle_Close"));
}

void UIStateController::SliderBtn_Change(bool Open) {
  Animator()->SetTrigger(Engine::Animator::Hash(Open ? "Open" : "Close"));
}

void UIStateController::PlaySync(const std::string& name, int layer) {
  // The last argument is the point within the state: 0 is its start, and the 1 in `PlayInstant`
  // its end.
  Animator()->Play(Engine::Animator::Hash(name), layer, 0);
}

Task<> UIStateController::PlayAsync(std::string name, int layer, CancellationToken token) {
  PlaySync(name, layer);
  // The length is read a frame later, once the animator has entered the state; read at once, it
  // could be that of the state before.
  co_await Engine::NextFrame();
  co_await Engine::Delay(Animator()->CurrentState(layer).Milliseconds(), Engine::Clock::Game,
                         std::move(token));
}

void UIStateController::PlayInstant(const std::string& name, int layer,
                                    const CancellationToken& /*token*/) {
  Animator()->Play(Engine::Animator::Hash(name), layer, 1);
}

void UIStateController::OnEnable() {
  Animator()->keepsStateWhileDisabled = true;
  Animator()->SetEnabled(true);
  SetSelection(Selected);
  SetLock(Locked);
  SetComplete(Completed);
}

void UIStateController::OnDisable() {
  // A missing animator is passed over here, while `OnEnable` relies on having one.
  if (Animator()) Animator()->SetEnabled(false);
}

Task<> UIStateController::PlayEnteredState(int layer, CancellationToken token) {
  co_await Engine::NextFrame();
  // Kept in a local, so the state that is replayed and the length that is waited belong together.
  // A state of 300 ms gives a delay of 300 ms on top of the frame, also while game time stands
  // still.
  const Engine::Animator::StateInfo entered = Animator()->CurrentState(layer);
  Animator()->Play(entered.hash, layer, 0);
  co_await Engine::Delay(entered.Milliseconds(), Engine::Clock::Unscaled, std::move(token));
}

Task<> UIStateController::FinishEnteredState(int layer) {
  co_await Engine::NextFrame();
  Animator()->Play(Animator()->CurrentState(layer).hash, layer, 1);
}

}  // namespace Quarn::GameFramework
