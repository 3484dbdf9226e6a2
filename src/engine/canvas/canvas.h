#pragma once

#include <optional>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class Graphic;

enum class CanvasMode { Overlay, Camera };
ENGINE_ENUM_NAMES(CanvasMode, Overlay, Camera);

/// Hides the parts of the graphics on and below its object that lie outside its rectangle, from
/// the eye and from the pointer.
class ClipRect final : public Component {};

/// A graphic, with what the canvas groups and clip rectangles above it make of it.
struct CanvasElement {
  Ref<Graphic> graphic;
  float alpha = 1;
  bool blocksRaycasts = true;
  /// In world space.
  std::optional<Rect> clip;
};

/// Draws the graphics on and below its object, each before its children. It keeps its rectangle
/// over the whole screen, scaled so that the reference size just fits in.
///
/// A canvas below another is only a switch for its part of the outer one.
class Canvas final : public Renderer {
 public:
  /// An overlay lies over everything. So does a camera canvas while it has no camera.
  CanvasMode mode = CanvasMode::Overlay;
  Ref<Camera> worldCamera;
  Vec2 referenceSize{750, 1334};
  /// A sprite with that many pixels per unit shows one pixel in each unit of the canvas.
  float referencePixelsPerUnit = 100;
  /// Whether the further vertex channels 1 to 3 of its graphics reach their shaders.
  bool providesChannels = false;

  static void Describe(Fields<Canvas>& fields);
  /// The outermost on or above the object; empty when there is none.
  static Ref<Canvas> RootAbove(const SceneObject& object);
  /// The camera that an element is seen through; empty on an overlay.
  static Ref<Camera> CameraOf(const SceneObject& object);
  /// The enabled root canvases.
  static std::vector<Ref<Canvas>> FrontToBack();
  /// For the frame loop: fits the canvases to the screen and rebuilds what is dirty.
  static void RefreshAll();

  /// The camera that it is seen through; empty for an overlay.
  Ref<Camera> ViewCamera() const { return mode == CanvasMode::Camera ? worldCamera : nullptr; }
  /// Pixels to one of its units.
  float PixelScale() const;
  /// The enabled graphics, from the back to the front.
  std::vector<CanvasElement> Elements() const;

  Bounds LocalBounds() const override;
  bool IsSeenBy(const Camera& camera) const override { return ViewCamera().Get() == &camera; }
  bool IsOverlay() const override { return !ViewCamera(); }
  void Submit(DrawList& list) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  bool AllowsMultiple() const override { return false; }

  bool IsRoot() const { return RootAbove(Owner()).Get() == this; }
  void FitToScreen();
  void RebuildMeshes();

  /// What the last refresh found to draw.
  std::vector<CanvasElement> elements_;
};

}  // namespace Engine
