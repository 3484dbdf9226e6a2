#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/host/time.h"
#include "engine/scene/component.h"

namespace Engine {

/// Runs an `AnimatorController` on its object and those below it. States and parameters are named
/// by the `Hash` of their names; a parameter that was never set is 0.
class Animator : public Component {
 public:
  struct StateInfo {
    int hash = 0;
    /// In seconds.
    float length = 0;

    /// Cut to whole milliseconds.
    int Milliseconds() const;
  };

  Clock clock = Clock::Game;
  /// Otherwise disabling it resets its states and parameters.
  bool keepsStateWhileDisabled = false;

  static void Describe(Fields<Animator>& fields);

  static constexpr int Hash(std::string_view name) {
    std::uint32_t hash = 2'166'136'261;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16'777'619;
    return static_cast<int>(hash);
  }

  int GetInteger(int parameter) const;
  void SetInteger(int parameter, int value) { parameters_[parameter] = value; }
  void SetBool(int parameter, bool value) { SetInteger(parameter, value ? 1 : 0); }
  void SetTrigger(int parameter) { SetBool(parameter, true); }

  /// Enters a state, `progress` (0 to 1) into its length. Without a layer it is the first one that
  /// has the state. A state that is not there is a warning.
  void Play(int state, std::optional<int> layer = std::nullopt, float progress = 0);
  /// Where the layer stands once the parameters set so far have had their effect.
  StateInfo CurrentState(int layer);

  /// For the frame loop.
  static void AdvanceAll();

 private:
  struct Playhead {
    const AnimatorController::Layer* layer;
    const AnimatorController::State* state;
    float time = 0;
    /// A state that has shown its last frame leaves its fields to others.
    bool atRest = false;
  };

  void OnEnable() override;
  void OnDisable() override;

  std::vector<Playhead>& Playheads();
  void Advance();
  void TakeTransition(Playhead& playhead);
  void Apply(const AnimatorController::Track& track, float time) const;

  std::shared_ptr<AnimatorController> controller_;
  std::vector<Playhead> playheads_;
  std::unordered_map<int, int> parameters_;
};

}  // namespace Engine
