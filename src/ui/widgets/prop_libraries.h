#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

// Looks that are chosen by index, from code or by an animator. A changed index is applied in the
// next frame; one that names no entry leaves the look as it is.

namespace Engine {
class CanvasImage;
class Label;
class Sprite;
}  // namespace Engine

namespace Quarn::GameFramework {

/// Colours labels. It takes them to have the colour of index 0 to begin with.
class TextUIPropLibrary : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::Label>> TargetTexts;
  std::vector<Engine::Color> FontColorList;
  int FontColorIndex = 0;

  static void Describe(Engine::Fields<TextUIPropLibrary>& fields);

 private:
  void OnUpdate() override;

  int appliedIndex_ = 0;
};

/// Gives images a sprite and a tint, and again whenever it is enabled.
class ImagePropLibrary : public Engine::Component {
 public:
  int SpriteIndex = 0;
  int TintColorIndex = 0;
  std::vector<std::shared_ptr<Engine::Sprite>> SpriteList;
  std::vector<Engine::Color> tintColorList;
  std::vector<Engine::Ref<Engine::CanvasImage>> TargetImages;

  // The indices last applied, or -1.
  int RuntimeSpriteIndex = -1;
  int RuntimeColorIndex = -1;

  static void Describe(Engine::Fields<ImagePropLibrary>& fields);

  /// Applies both indices now.
  void Preview();

 private:
  void OnUpdate() override;
  void OnDisable() override { RuntimeSpriteIndex = RuntimeColorIndex = -1; }

  void ApplySprite();
  void ApplyTint();
};

}  // namespace Quarn::GameFramework
