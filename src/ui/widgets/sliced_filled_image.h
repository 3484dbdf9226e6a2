#pragma once

#include <memory>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/render/sprite.h"

namespace Engine {
class SpriteAtlas;
}

namespace Quarn::GameFramework {

enum class FillDirection { Right, Left, Up, Down };
ENGINE_ENUM_NAMES(FillDirection, Right, Left, Up, Down);

/// A nine-sliced image of which only a share, along one direction, is drawn. Without a sprite it is
/// a plain rectangle.
class SlicedFilledImage : public Engine::Graphic, public Engine::ILayoutElement {
 public:
  /// Above 0, the pointer hits it only where it is filled and has at least this alpha.
  float alphaHitTestMinimumThreshold = 0;

  static void Describe(Engine::Fields<SlicedFilledImage>& fields);

  const std::shared_ptr<Engine::Sprite>& sprite() const { return m_Sprite; }
  void SetSprite(std::shared_ptr<Engine::Sprite> value);
  const std::shared_ptr<Engine::Sprite>& overrideSprite() const { return m_OverrideSprite; }
  void SetOverrideSprite(std::shared_ptr<Engine::Sprite> value);
  /// The override if there is one, else the sprite.
  const std::shared_ptr<Engine::Sprite>& activeSprite() const;
  bool hasBorder() const;

  FillDirection fillDirection() const { return m_FillDirection; }
  void SetFillDirection(FillDirection value);
  /// From 0 to 1.
  float fillAmount() const { return m_FillAmount; }
  void SetFillAmount(float value);
  /// Whether the middle slice is drawn.
  bool fillCenter() const { return m_FillCenter; }
  void SetFillCenter(bool value);

  /// A greater one makes the borders thinner. It is at least 0.01.
  float pixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
  void SetPixelsPerUnitMultiplier(float value);
  /// The sprite's texels to one unit of the canvas.
  float pixelsPerUnit() const;

  /// The active sprite's, else that of the material, else white.
  std::shared_ptr<Engine::Texture> mainTexture() const { return MainTexture(); }
  /// Its own, else the engine's for the active sprite, whose alpha may be a texture apart.
  const std::shared_ptr<Engine::Material>& material() const { return GetMaterial(); }

  Engine::LayoutSizes Measure(Engine::Axis axis) override;
  bool IsHitAt(Engine::Vec2 local) const override;
  void OnLoaded() override;

 private:
  static void OnAtlasRegistered(const Engine::SpriteAtlas& atlas);

  std::shared_ptr<Engine::Texture> MainTexture() const override;
  std::shared_ptr<Engine::Texture> AlphaTexture() const override;
  void OnEnable() override;
  void OnDisable() override;
  void PopulateMesh(Engine::CanvasMesh& mesh) override;

  template <class T>
  void SetMeshField(T& field, T value);
  void OnSpriteChanged();
  /// Has it wait for the atlas of a sprite that has no texture yet.
  void TrackAtlas();
  void UntrackAtlas();

  std::shared_ptr<Engine::Sprite> m_Sprite;
  FillDirection m_FillDirection = FillDirection::Right;
  float m_FillAmount = 1;
  bool m_FillCenter = true;
  float m_PixelsPerUnitMultiplier = 1;
  std::shared_ptr<Engine::Sprite> m_OverrideSprite;
  bool m_Tracked = false;
};

}  // namespace Quarn::GameFramework
