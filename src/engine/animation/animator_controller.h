#pragma once

#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/content/asset.h"

namespace Engine {

/// The state machines that an `Animator` runs side by side, one a layer:
///
///     {"layers": [{
///       "states": [
///         {"name": "idle"},
///         {"name": "enter", "length": 0.2, "tracks": [
///           {"target": "Panel", "field": "scale", "ease": "OutBack",
///            "keys": [[0, 0.8], [0.2, 1]]},
///           {"target": ".:CanvasGroup", "field": "alpha", "keys": [[0, 0], [0.2, 1]]}]}],
///       "transitions": [
///         {"to": "enter", "trigger": "Open"},
///         {"from": "enter", "to": "idle", "afterEnd": true,
///          "parameter": "Locked", "equals": 0}]}]}
class AnimatorController : public Asset {
 public:
  /// Drives one authored field that is made of numbers.
  struct Track : Curve {
    /// A reference from the animator's object; without a type it means the transform.
    std::string target = ".";
    std::string field;

    static void Describe(Fields<Track>& fields);
  };

  struct State {
    std::string name;
    /// In seconds.
    float length = 0;
    bool loops = false;
    std::vector<Track> tracks;

    static void Describe(Fields<State>& fields);
  };

  /// Taken, without blending, when everything that it names holds.
  struct Transition {
    /// Empty for any state but `to`.
    std::string from;
    std::string to;
    bool afterEnd = false;
    /// Must be set, and is used up.
    std::string trigger;
    /// Must have the value `equals`; a flag is 0 or 1.
    std::string parameter;
    int equals = 1;

    static void Describe(Fields<Transition>& fields);
  };

  struct Layer {
    /// It starts in the first.
    std::vector<State> states;
    /// The first that holds is taken.
    std::vector<Transition> transitions;

    static void Describe(Fields<Layer>& fields);
    /// Null when there is none of that name.
    const State* Find(int nameHash) const;
  };

  std::vector<Layer> layers;

  static void Describe(Fields<AnimatorController>& fields);
  void OnLoaded() override;
};

}  // namespace Engine
