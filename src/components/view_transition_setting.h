#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/animation/curve.h"
#include "engine/content/fields.h"
#include "engine/render/texture.h"

namespace Quarn::Components {

/// How the gameplay code masks a change of view: a full-screen overlay whose transparent hole
/// closes to black, holds, and opens again. Loading brings each value into its limits.
class ViewTransitionSetting : public Engine::Asset {
 public:
  static constexpr std::string_view kMenuPath = "QuarnComponents/ViewTransitionSetting";

  /// When off, views change without the mask.
  bool Enabled = true;

  /// A transparent circle in the middle, opaque out to the last pixels; none for a generated one.
  std::shared_ptr<Engine::Texture> HoleTexture;
  /// The radius of that circle in texture widths, from 0.05 to 0.5.
  float HoleRadiusUv = 0.49F;
  Engine::Color MaskColor = Engine::Color::Black();

  float CloseDuration = 0.3F;
  /// From 0, wide open, to 1, black.
  Engine::Curve CloseCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);

  /// Lets the new view settle its layout before it shows.
  int DelayFramesBeforeOpen = 2;
  float MinBlackSeconds = 0;

  float OpenDuration = 0.35F;
  /// From 0, black, to 1, wide open.
  Engine::Curve OpenCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);

  /// From (0, 0) at the lower left of the screen to (1, 1).
  Engine::Vec2 HoleCenter{0.5F};
  /// The open hole's radius, in distances to the farthest corner of the screen; at least 1.
  float MaxRadiusScale = 1.05F;

  /// Among the overlay canvases.
  int SortingOrder = 32000;

  static void Describe(Engine::Fields<ViewTransitionSetting>& fields);

  /// What an editor shows above and over a field; either may be empty.
  struct EditorHint {
    std::string_view field;
    std::string_view header;
    std::string_view tooltip;
  };
  static std::span<const EditorHint> EditorHints();

  void OnLoaded() override;
};

}  // namespace Quarn::Components
