/*
 * Turns the enabled renderers into draw list passes, one for each camera in drawing order and a
 * last one for the overlays. Each pass is begun, its visible masks and renderers are gathered, and
 * the renderers are submitted from back to front. On the way, masks are drawn into the stencil
 * buffer just before the first renderer that needs them, and again only when a different set of
 * masks acts.
 */
#include "engine/render/frame_builder.h"

#include "engine/base/console.h"
#include "engine/host/host.h"
#include "engine/render/camera.h"
#include "engine/render/draw_order.h"
#include "engine/render/sprite_mask.h"

namespace Engine {
namespace {

/// Those of `all` that a camera shows; for a null camera, the overlays.
template <class T>
std::vector<Renderer*> InView(ActiveList<T>& all, const Camera* camera, const DrawList& list) {
  std::vector<Renderer*> visible;
  all.ForEach([&](Renderer& renderer) {
    CallGuarded([&] {
      const bool isSeen =
          camera ? !renderer.IsOverlay() && renderer.IsSeenBy(*camera) : renderer.IsOverlay();
      if (isSeen && list.IsVisible(renderer.WorldBounds())) visible.push_back(&renderer);
    });
  });
  return visible;
}

// A null `outer` is the top level, which contains everything: the walk then ends at null and the
// two are equal. A group is also within itself.
bool IsWithin(const SortingGroup* inner, const SortingGroup* outer) {
  while (inner && inner != outer) inner = inner->Outer();
  return inner == outer;
}

/// Adds renderers to one pass, each after the masks that act on it unless those are still marked.
class MaskedSubmitter {
 public:
  MaskedSubmitter(DrawList& list, const std::vector<Renderer*>& masks) : list_(list) {
    // A mask acts on the renderers of the group around it and of the groups nested in that; one
    // outside any group acts on all.
    for (Renderer* mask : masks) masks_.push_back({mask, SortingGroup::Around(mask->Owner())});
  }

  void Submit(const OrderedRenderer& next) {
    const MaskInteraction interaction = next.renderer->maskInteraction;
    StencilUse use = StencilUse::None;
    if (interaction != MaskInteraction::None) {
      const bool inside = interaction == MaskInteraction::VisibleInsideMask;
      if (MarkMasksOver(next.group)) {
        use = inside ? StencilUse::OnlyMarked : StencilUse::OnlyUnmarked;
      } else if (inside) {
        // Without a mask there is no inside to show, while a renderer that is visible outside
        // masks is drawn unrestricted.
        return;
      }
    }
    list_.SetStencilUse(use);
    next.renderer->Submit(list_);
  }

 private:
  /// Answers whether there are any.
  bool MarkMasksOver(const SortingGroup* group) {
    std::vector<Renderer*> acting;
    for (const OrderedRenderer& mask : masks_) {
      if (IsWithin(group, mask.group)) acting.push_back(mask.renderer);
    }
    if (acting.empty()) return false;
    // `acting` is filled in the order of `masks_`, so an unchanged set compares equal and its
    // marks are used again.
    if (acting != marked_) {
      const std::size_t before = list_.Indices().size();
      for (Renderer* mask : acting) {
        // The clear comes with a drawn batch, so it is asked for until a mask has added indices.
        // If the first adds none, the second still clears; if the first adds 6, the second only
        // marks.
        const bool isFirst = list_.Indices().size() == before;
        list_.SetStencilUse(isFirst ? StencilUse::ClearAndMark : StencilUse::Mark);
        mask->Submit(list_);
      }
      if (list_.Indices().size() == before) return false;  // none of them has a sprite
      marked_ = std::move(acting);
    }
    return true;
  }

  DrawList& list_;
  std::vector<OrderedRenderer> masks_;
  std::vector<Renderer*> marked_;
};

void AddPass(DrawList& list, const Camera* camera, const Mat4& viewProjection) {
  Pass pass{.size = TheHost().screen.size, .viewProjection = viewProjection};
  if (camera && camera->role == CameraRole::Base && camera->clear == CameraClear::SolidColor) {
    pass.clear = camera->backgroundColor;
  } else if (list.Passes().empty()) {
    // The first pass of the frame always clears, so nothing of the last frame remains; a later one
    // without a colour draws over what is there.
    pass.clear = Color::Black();
  }
  list.BeginPass(std::move(pass));

  // Visibility is tested against the list's current pass, so this has to follow `BeginPass`.
  MaskedSubmitter submitter(list, InView(SpriteMask::AllEnabled(), camera, list));
  const std::vector<Renderer*> visible = InView(Renderer::AllEnabled(), camera, list);
  for (const OrderedRenderer& next : OrderForDrawing(visible, viewProjection)) {
    CallGuarded([&] { submitter.Submit(next); });
  }
}

}  // namespace

void BuildFrame(DrawList& list) {
  list.Clear();
  for (const Ref<Camera>& camera : Camera::InDrawingOrder()) {
    AddPass(list, camera.Get(), camera->ViewProjection());
  }
  // Overlays are laid out in screen pixels and come last, over every camera. With no camera this
  // is the first pass, and clears to black.
  AddPass(list, nullptr, OrthographicProjection({{0, 0, -1}, Vec3(TheHost().screen.size, 1)}));
}

}  // namespace Engine
