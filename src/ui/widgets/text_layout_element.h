#pragma once

#include "engine/base/event.h"
#include "engine/canvas/layout/layout.h"

namespace Engine {
class Label;
}

namespace Quarn::GameFramework {

/// Asks its layout for the room that a label's text needs when it wraps at the width of this
/// object's parent: the size of a speech bubble.
class TextLayoutElement : public Engine::RectComponent, public Engine::ILayoutElement {
 public:
  Engine::Ref<Engine::Label> Text;

  static void Describe(Engine::Fields<TextLayoutElement>& fields);

  float minWidth() const { return size_.x; }
  float minHeight() const { return size_.y; }

  /// Runs before each rendering of `Text`. No label, or no text, gives the minimum size.
  void UpdateLayout(const Engine::Ref<Engine::Label>& label);
  Engine::LayoutSizes Measure(Engine::Axis axis) override { return {size_[axis], size_[axis], 0}; }

  void OnLoaded() override { UpdateLayout({}); }

 private:
  void OnEnable() override;
  void OnDisable() override;

  Engine::Vec2 SizeOfText(Engine::Label& label) const;

  float minimumWidth_ = 100;
  float minimumHeight_ = 30;
  Engine::Vec2 size_{minimumWidth_, minimumHeight_};
  Engine::Ref<Engine::Label> watched_;
  Engine::ListenerId listener_{};
};

}  // namespace Quarn::GameFramework
