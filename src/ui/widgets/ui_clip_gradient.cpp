/*
 * Writes the clip, the fade and each vertex's relative place into a mesh's further channels, and
 * has the root canvas provide those channels.
 */
#include "ui/widgets/ui_clip_gradient.h"

#include "engine/canvas/canvas.h"
#include "engine/content/fields.h"

namespace Quarn::GameFramework {

using namespace Engine;

void UIClipGradient::Describe(Fields<UIClipGradient>& fields) {
  fields.Add("clipLeft", &UIClipGradient::clipLeft);
  fields.Add("clipRight", &UIClipGradient::clipRight);
  fields.Add("clipTop", &UIClipGradient::clipTop);
  fields.Add("clipBottom", &UIClipGradient::clipBottom);
  fields.Add("gradientDir", &UIClipGradient::gradientDir);
  fields.Add("gradientStart", &UIClipGradient::gradientStart);
  fields.Add("gradientEnd", &UIClipGradient::gradientEnd);
}
ENGINE_REGISTER_TYPE(UIClipGradient);

void UIClipGradient::ModifyMesh(CanvasMesh& mesh) {
  const Rect rect = GetRect().LocalRect();
  // A side of zero length counts as 1, so the division below stays defined.
  const Vec2 size(rect.width > 0 ? rect.width : 1, rect.height > 0 ? rect.height : 1);
  // Starting from an empty list keeps one entry per vertex, in the order of the vertices.
  mesh.channels.clear();
  for (const Vertex& vertex : mesh.vertices) {
    mesh.channels.push_back({{clipLeft, clipBottom, clipRight, clipTop},
                             {static_cast<float>(gradientDir), gradientStart, 1, gradientEnd},
                             {(Vec2(vertex.position) - rect.Min()) / size, 0, 0}});
  }
}

void UIClipGradient::RequireChannels() const {
  // A new parent may mean another root canvas, so OnParentChanged asks again.
  if (const Ref<Canvas> canvas = Canvas::RootAbove(Owner())) canvas->providesChannels = true;
  MarkMeshDirty();
}

}  // namespace Quarn::GameFramework
