/*
 * Describes the authored form of an animator's state machines and checks it after loading. Each
 * nested type lists its own fields, from the layers down to the tracks. OnLoaded rejects empty
 * layers and unknown state names, so that an Animator can start in a layer's first state and
 * follow its transitions.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/content/fields.h"

namespace Engine {

ENGINE_REGISTER_TYPE(AnimatorController);

void AnimatorController::Track::Describe(Fields<Track>& fields) {
  fields.Add("target", &Track::target);
  fields.Add("field", &Track::field);
  // Puts the curve's ease and keys beside target and field, so that a track is authored as one
  // flat record.
  fields.Include<Curve>();
}

void AnimatorController::State::Describe(Fields<State>& fields) {
  fields.Add("name", &State::name);
  fields.Add("length", &State::length);
  fields.Add("loops", &State::loops);
  fields.Add("tracks", &State::tracks);
}

void AnimatorController::Transition::Describe(Fields<Transition>& fields) {
  fields.Add("from", &Transition::from);
  fields.Add("to", &Transition::to);
  fields.Add("afterEnd", &Transition::afterEnd);
  fields.Add("trigger", &Transition::trigger);
  fields.Add("parameter", &Transition::parameter);
  fields.Add("equals", &Transition::equals);
}

void AnimatorController::Layer::Describe(Fields<Layer>& fields) {
  fields.Add("states", &Layer::states);
  fields.Add("transitions", &Layer::transitions);
}

// The search goes in authored order, so of two states with the same hash the first is found.
const AnimatorController::State* AnimatorController::Layer::Find(int nameHash) const {
  for (const State& state : states) {
    if (Animator::Hash(state.name) == nameHash) return &state;
  }
  return nullptr;
}

void AnimatorController::Describe(Fields<AnimatorController>& fields) {
  fields.Add("layers", &AnimatorController::layers);
}

void AnimatorController::OnLoaded() {
  for (const Layer& layer : layers) {
    // An animator begins in the first state and returns to it when it is reset.
    if (layer.states.empty()) throw Error(ErrorKind::Content, "a layer has no states");
    const auto require = [&](const std::string& state) {
      if (layer.Find(Animator::Hash(state))) return;
      throw Error(ErrorKind::Content, "a transition names the unknown state \"" + state + "\"");
    };
    for (const Transition& transition : layer.transitions) {
      // An empty `from` names no state, so there is nothing to look up. `to` is always looked up,
      // even when it is empty.
      if (!transition.from.empty()) require(transition.from);
      require(transition.to);
    }
  }
}

}  // namespace Engine
