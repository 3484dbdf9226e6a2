/*
 * Fits root canvases to the screen and turns the graphics below them into draws. Each frame
 * RefreshAll fits, rebuilds layouts, then has each root gather its graphics into elements_ and
 * rebuild their meshes; Submit later draws from that list. The walk visits parents before
 * children, which gives the order from back to front. A nested canvas keeps an empty list, as its
 * graphics belong to the root.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/base/console.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/screen_space.h"
#include "engine/canvas/text/glyph_atlas.h"
#include "engine/host/host.h"
#include "engine/render/camera.h"

namespace Engine {
namespace {

/// Building a mesh can change a layout, and that a mesh again. What is left waits for a frame.
constexpr int kMostRebuildsPerFrame = 4;

// Holds nested canvases as well; the users of the list sort them out with IsRoot.
ActiveList<Canvas> enabledCanvases;

void ApplyGroup(const SceneObject& object, CanvasElement& element) {
  if (const auto group = EnabledComponent<CanvasGroup>(object)) {
    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. One group that does not block is
    // enough to let the pointer through.
    element.alpha *= Clamp01(group->alpha);
    element.blocksRaycasts &= group->blocksRaycasts;
  }
}

void ApplyClip(const SceneObject& object, CanvasElement& element) {
  if (!EnabledComponent<ClipRect>(object)) return;
  const auto rect = object.GetComponent<RectTransform>();
  if (!rect) return;
  const Rect own = rect->WorldRect();
  const Rect outer = element.clip.value_or(own);
  // Nested clips intersect: 0 to 100 inside an outer 50 to 200 leaves 50 to 100. Without an outer
  // clip the object's own rectangle is taken.
  element.clip =
      Rect::FromMinMax(glm::max(own.Min(), outer.Min()), glm::min(own.Max(), outer.Max()));
}

// The element is passed by value, so what an object adds to it reaches its descendants but not its
// siblings.
void Collect(const SceneObject& object, CanvasElement element, std::vector<CanvasElement>& found) {
  if (!object.ActiveInHierarchy()) return;
  // A disabled canvas hides its whole subtree, even inside an enabled one.
  if (const auto canvas = object.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
  ApplyGroup(object, element);
  ApplyClip(object, element);
  // Assigned even when empty, as the copy still carries the parent's graphic.
  element.graphic = EnabledComponent<Graphic>(object);
  if (element.graphic) found.push_back(element);
  for (int i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), element, found);
}

}  // namespace

ENGINE_REGISTER_TYPE(ClipRect);

void Canvas::Describe(Fields<Canvas>& fields) {
  fields.Include<Sortable>();
  fields.Add("mode", &Canvas::mode);
  fields.Add("worldCamera", &Canvas::worldCamera);
  fields.Add("referenceSize", &Canvas::referenceSize);
  fields.Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
  fields.Add("providesChannels", &Canvas::providesChannels);
}
ENGINE_REGISTER_TYPE(Canvas);

Ref<Canvas> Canvas::RootAbove(const SceneObject& object) {
  // Asks the parents first, so the outermost canvas wins. A disabled one counts too, and keeps
  // those below it from being roots.
  const Ref<Canvas> outer = object.Parent() ? RootAbove(*object.Parent()) : nullptr;
  return outer ? outer : object.GetComponent<Canvas>();
}

Ref<Camera> Canvas::CameraOf(const SceneObject& object) {
  const Ref<Canvas> canvas = RootAbove(object);
  return canvas ? canvas->ViewCamera() : nullptr;
}

std::vector<Ref<Canvas>> Canvas::FrontToBack() {
  std::vector<Ref<Canvas>> roots;
  enabledCanvases.ForEach([&](Canvas& canvas) {
    if (canvas.IsRoot()) roots.emplace_back(canvas);
  });
  const std::vector<Ref<Camera>> cameras = Camera::InDrawingOrder();
  // Descending, so what is drawn last comes first. An overlay's camera is not in the list, which
  // makes its pass the end iterator, greater than that of a listed camera. The serial settles
  // ties.
  std::ranges::sort(roots, std::greater(), [&](const Ref<Canvas>& canvas) {
    const auto pass = std::ranges::find(cameras, canvas->ViewCamera());  // the end for an overlay
    return std::tuple(pass, canvas->sortingLayer, canvas->sortingOrder, canvas->Serial());
  });
  return roots;
}

void Canvas::RefreshAll() {
  GlyphAtlas::BeginFrame();
  enabledCanvases.ForEach([](Canvas& canvas) { canvas.FitToScreen(); });
  Layout::RebuildDirty();
  for (int round = 1;; ++round) {
    enabledCanvases.ForEach([](Canvas& canvas) { canvas.RebuildMeshes(); });
    // In the last round the layouts are not asked again, so whatever the meshes made dirty stays
    // so until the next frame.
    if (round == kMostRebuildsPerFrame || !Layout::RebuildDirty()) break;
  }
}

float Canvas::PixelScale() const {
  // The smaller ratio lets the whole reference size fit: 1500 by 2001 pixels over 750 by 1334
  // gives the lesser of 2 and 1.5. The lower bound of 1 keeps a zero reference size from dividing
  // by zero.
  const Vec2 ratio = Vec2(TheHost().screen.size) / glm::max(referenceSize, 1.0F);
  return std::min(ratio.x, ratio.y);
}

std::vector<CanvasElement> Canvas::Elements() const {
  CanvasElement inherited;
  // Starts at the parent because Collect applies the canvas object's own group; starting at the
  // object would count its alpha twice.
  for (Ref<SceneObject> above = Owner().Parent(); above; above = above->Parent()) {
    ApplyGroup(*above, inherited);
  }
  std::vector<CanvasElement> found;
  Collect(Owner(), inherited, found);
  return found;
}

Bounds Canvas::LocalBounds() const {
  const auto rect = Owner().GetComponent<RectTransform>();
  return rect ? Bounds{{rect->LocalRect().Min(), 0}, {rect->LocalRect().Max(), 0}} : Bounds();
}

void Canvas::Submit(DrawList& list) {
  for (const auto& [graphic, alpha, blocksRaycasts, clip] : elements_) {
    // The list dates from the last refresh, so the reference is checked again.
    if (!graphic || alpha <= 0) continue;
    const CanvasMesh& mesh = graphic->GetMesh();
    Draw draw{.vertices = mesh.vertices,
              .transform = graphic->GetTransform().LocalToWorld(),
              .tint = Color::White().WithAlpha(alpha),
              .material = graphic->GetMaterial().get(),
              .properties = &graphic->Properties(),
              .clip = clip};
    if (providesChannels) draw.channels = mesh.channels;
    // One draw for each texture, all over the same vertices.
    for (const CanvasMesh::Piece& piece : mesh.pieces) {
      draw.triangles = piece.triangles;
      draw.texture = piece.texture.get();
      list.Add(draw);
    }
  }
}

void Canvas::OnEnable() {
  Renderer::OnEnable();
  enabledCanvases.Add(*this);
  FitToScreen();
}

void Canvas::OnDisable() {
  Renderer::OnDisable();
  enabledCanvases.Remove(*this);
}

void Canvas::FitToScreen() {
  // A screen without width or height gives a scale of 0, by which the size below would be divided.
  if (!IsRoot() || PixelScale() <= 0) return;
  const Vec2 screen = TheHost().screen.size;
  const Ref<Camera> camera = ViewCamera();
  const Ref<RectTransform> rect = Owner().GetOrAddComponent<RectTransform>();
  const Vec2 size = screen / PixelScale();
  // With a camera, pixels become parts of its view: a view 10 high on a screen of 2000 pixels
  // turns a pixel scale of 1.5 into 0.0075.
  const Vec3 scale(PixelScale() * (camera ? camera->ViewSize().y / screen.y : 1));
  const Vec3 position = ScreenToWorld(screen * rect->Pivot(), camera);

  // Each setter has the matrices of everything below computed again.
  Transform& transform = GetTransform();
  if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
  if (transform.LocalScale() != scale) transform.SetLocalScale(scale);
  if (transform.Position() != position) transform.SetPosition(position);
}

void Canvas::RebuildMeshes() {
  // Emptied when the canvas is not a root, so one moved below another stops drawing by itself.
  elements_ = IsRoot() ? Elements() : std::vector<CanvasElement>();
  const float pixelScale = PixelScale();
  for (const CanvasElement& element : elements_) {
    // Guarded one by one, so that a graphic that throws does not keep the rest from being rebuilt.
    CallGuarded([&] { element.graphic->RebuildIfDirty(pixelScale); });
  }
}

}  // namespace Engine
