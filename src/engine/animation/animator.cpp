/*
 * Plays a controller's states on an object, with one playhead a layer, and writes the sampled
 * values into component fields. The frame loop calls AdvanceAll; for each layer, Advance first
 * takes a transition that is due, then moves the time and applies the tracks. Playheads are made
 * on first use and point into the controller. The layers share the parameters, so a trigger that
 * one layer uses up is gone for the layers after it.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/base/active_list.h"
#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/scene/object_reader.h"

namespace Engine {
namespace {

ActiveList<Animator> animators;

}  // namespace

ENGINE_REGISTER_TYPE(Animator);

int Animator::StateInfo::Milliseconds() const { return FloorToInt(length * 1000); }

void Animator::Describe(Fields<Animator>& fields) {
  fields.Add("controller", &Animator::controller_);
  fields.Add("clock", &Animator::clock);
}

int Animator::GetInteger(int parameter) const {
  const auto found = parameters_.find(parameter);
  return found == parameters_.end() ? 0 : found->second;
}

void Animator::Play(int state, std::optional<int> layer, float progress) {
  for (int index = 0; Playhead & playhead : Playheads()) {
    // Without a layer the index is compared with itself, so each layer is tried until one has the
    // state. With layer 1, only index 1 passes.
    const bool eligible = layer.value_or(index) == index;
    ++index;
    if (const auto* found = eligible ? playhead.layer->Find(state) : nullptr) {
      // A progress of 0.5 in a state of 0.4 seconds starts at 0.2 seconds. The new playhead also
      // clears atRest, so a state that has ended can be played again.
      playhead = {playhead.layer, found, progress * found->length};
      return;
    }
  }
  Console::Warning(
      Format("The animator of {0} has no state with the hash {1}", Owner().name, state));
}

Animator::StateInfo Animator::CurrentState(int layer) {
  Playhead& playhead = At(Playheads(), layer);
  // A trigger set just before this call takes effect here instead of in the next frame. A disabled
  // animator reports its state without moving on.
  if (IsActiveAndEnabled()) TakeTransition(playhead);
  return {Hash(playhead.state->name), playhead.state->length};
}

void Animator::AdvanceAll() {
  animators.ForEach([](Animator& animator) {
    try {
      animator.Advance();
    } catch (...) {
      Console::Exception(CaughtError());
      animator.SetEnabled(false);  // it would fail the same way in every frame
    }
  });
}

void Animator::OnEnable() { animators.Add(*this); }

void Animator::OnDisable() {
  animators.Remove(*this);
  if (keepsStateWhileDisabled) return;
  // Uses the vector itself, not Playheads(), so disabling an animator that was never used creates
  // nothing.
  for (Playhead& playhead : playheads_) {
    playhead = {playhead.layer, &playhead.layer->states.front()};
  }
  parameters_.clear();
}

std::vector<Animator::Playhead>& Animator::Playheads() {
  if (playheads_.empty() && controller_) {
    for (const auto& layer : controller_->layers) {
      playheads_.push_back({&layer, &At(layer.states, 0)});
    }
  }
  return playheads_;
}

void Animator::Advance() {
  for (Playhead& playhead : Playheads()) {
    TakeTransition(playhead);
    // Checked after the transitions, so that a state at rest can still be left.
    if (playhead.atRest) continue;
    const AnimatorController::State& state = *playhead.state;
    // Without a length there is nothing to wrap around, and fmod by 0 would give NaN; such a state
    // ends like one that does not loop.
    const bool loops = state.loops && state.length > 0;
    playhead.time += Time::Delta(clock);
    // The frame that passes the end still applies the tracks below, at the state's length: with a
    // length of 0.2, a time of 0.25 is sampled at 0.2. Only the next frame skips them. A loop of
    // 0.5 seconds at time 1.2 is sampled at 0.2.
    playhead.atRest = !loops && playhead.time >= state.length;
    const float time = loops ? std::fmod(playhead.time, state.length) : playhead.time;
    for (const auto& track : state.tracks) Apply(track, std::min(time, state.length));
  }
}

void Animator::TakeTransition(Playhead& playhead) {
  const AnimatorController::State& state = *playhead.state;
  for (const AnimatorController::Transition& way : playhead.layer->transitions) {
    // A transition from any state leaves out its own target; otherwise one without further
    // conditions would restart that state in every frame.
    const bool holds = (way.from.empty() ? way.to != state.name : way.from == state.name) &&
                       (!way.afterEnd || playhead.time >= state.length) &&
                       (way.trigger.empty() || GetInteger(Hash(way.trigger)) != 0) &&
                       (way.parameter.empty() || GetInteger(Hash(way.parameter)) == way.equals);
    if (!holds) continue;
    // Only a transition that is taken uses up its trigger. While another of its conditions fails,
    // the trigger stays set and can work later.
    parameters_.erase(Hash(way.trigger));
    playhead = {playhead.layer, &Require(playhead.layer->Find(Hash(way.to)), way.to)};
    return;
  }
}

void Animator::Apply(const AnimatorController::Track& track, float time) const {
  const auto isComponent = [](Object& object) {
    return dynamic_cast<Component*>(&object) != nullptr;
  };
  auto* target = static_cast<Component*>(ObjectReader::Resolve(Owner(), track.target, isComponent));
  const Field* field = target ? target->Type().fields().Find(track.field) : nullptr;
  // The cast to void* gives the address of the complete object, which can differ from that of its
  // Component part.
  if (!field || !field->Animate(dynamic_cast<void*>(target), track.Sample(time))) {
    throw Error(ErrorKind::Content, Format(R"(The animator of {0} cannot drive "{1}" of "{2}")",
                                           Owner().name, track.field, track.target));
  }
  // The component takes up a driven value as it does a loaded one, so its OnLoaded must bear being
  // called for every track in every frame.
  target->OnLoaded();
}

}  // namespace Engine
