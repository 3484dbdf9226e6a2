#pragma once

#include "engine/canvas/graphic.h"

namespace Quarn::GameFramework {

enum class GradientDir { Off, FadeRight, FadeLeft, FadeTop, FadeBottom };
ENGINE_ENUM_NAMES(GradientDir, Off, FadeRight, FadeLeft, FadeTop, FadeBottom);

/// Hands a clip and a fade to the shader of its object's graphic, in the further vertex channels:
///
///     v_uv1 = (clipLeft, clipBottom, clipRight, clipTop)
///     v_uv2 = (gradientDir, gradientStart, 1, gradientEnd)
///     v_uv3 = (x, y, 0, 0), the vertex's place in the rectangle from 0 to 1
class UIClipGradient : public Engine::MeshEffect {
 public:
  float clipLeft = 0;
  float clipRight = 0;
  float clipTop = 0;
  float clipBottom = 0;
  GradientDir gradientDir = GradientDir::Off;
  float gradientStart = 0.5F;
  float gradientEnd = 1;

  static void Describe(Engine::Fields<UIClipGradient>& fields);

  void ModifyMesh(Engine::CanvasMesh& mesh) override;

 private:
  void OnEnable() override { RequireChannels(); }
  void OnParentChanged() override { RequireChannels(); }

  void RequireChannels() const;
};

}  // namespace Quarn::GameFramework
