#pragma once

#include <vector>

#include "furniture_area.h"

namespace Sample {

/// Lets the player drag furniture over the free cells of its area, and turn it with a tap.
class FurnitureHand : public Engine::Component {
 public:
  /// The foremost first.
  std::vector<Engine::Ref<FurnitureArea>> areas;

  static void Describe(Engine::Fields<FurnitureHand>& fields);

 private:
  void OnUpdate() override;

  void Grab(Engine::Vec3 world);
  void DragTo(Engine::Vec3 world);
  void LetGo();

  Engine::Ref<Furniture> held_;
  Engine::Ref<FurnitureArea> area_;
  Engine::Vec3 grabbedAt_;
  /// The middle of the piece's lowest cell at that moment.
  Engine::Vec3 startedAt_;
  bool dragged_ = false;
};

}  // namespace Sample
