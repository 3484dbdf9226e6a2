/*
 * Keeps a graphic's mesh ready for its canvas. Changes only mark it dirty; RebuildIfDirty does the
 * work when the canvas refreshes, filling the mesh through the virtual PopulateMesh and then
 * handing it to the enabled effects. A colour touches the mesh alone, while MarkAllDirty also
 * reaches the layout.
 */
#include "engine/canvas/graphic.h"

#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/enabled_components.h"
#include "engine/canvas/layout/layout.h"

namespace Engine {
namespace {

// Takes the colour from one texture and the opacity from the red channel of another.
constexpr const char* kSplitAlphaSource = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _AlphaTex;
in highp vec2 v_uv;
in vec4 v_color;
out vec4 color;
void main() { color = vec4(texture(_MainTex, v_uv).rgb, texture(_AlphaTex, v_uv).r) * v_color; }
)";

// Shared by all graphics that need it, so the alpha texture of each goes into its own properties_
// instead.
const std::shared_ptr<Material>& SplitAlphaMaterial() {
  static const auto material = Material::Create(Shader::Create("UI/SplitAlpha", kSplitAlphaSource));
  return material;
}

}  // namespace

void Graphic::Describe(Fields<Graphic>& fields) {
  fields.Add("color", &Graphic::color_);
  fields.Add("material", &Graphic::material_);
  fields.Add("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::SetColor(Color color) {
  if (std::exchange(color_, color) != color) MarkMeshDirty();
}

const std::shared_ptr<Material>& Graphic::GetMaterial() const {
  // A material that was set wins, even over a separate alpha texture.
  if (material_) return material_;
  return AlphaTexture() ? SplitAlphaMaterial() : Material::Default();
}

std::shared_ptr<Texture> Graphic::MainTexture() const {
  const std::shared_ptr<Texture> texture = GetMaterial()->MainTexture();
  return texture ? texture : Texture::White();
}

Ref<Canvas> Graphic::GetCanvas() const { return Canvas::RootAbove(Owner()); }

void Graphic::MarkAllDirty() {
  MarkMeshDirty();
  Layout::MarkDirty(Owner());
}

void Graphic::RebuildIfDirty(float pixelScale) {
  // A new pixel scale forces a rebuild even when nothing was marked.
  if (!meshDirty_ && pixelScale == pixelScale_ && MeshStaysValid()) return;
  // Cleared before PopulateMesh, which may mark the mesh dirty again to be called at the next
  // refresh; clearing it afterwards would lose that request.
  meshDirty_ = false;
  pixelScale_ = pixelScale;
  properties_.Clear();
  if (const auto alpha = AlphaTexture()) properties_.Set("_AlphaTex", alpha);
  mesh_ = {};
  PopulateMesh(mesh_);
  // Each effect changes the mesh as the one before left it.
  for (const auto& effect : EnabledComponents<MeshEffect>(Owner())) effect->ModifyMesh(mesh_);
}

void Graphic::PopulateMesh(CanvasMesh& mesh) {
  mesh.AddQuad(GetRect().LocalRect(), {0, 0, 1, 1}, color_, MainTexture());
}

void Graphic::OnEnable() {
  GetRect();
  MarkAllDirty();  // it may have been resized meanwhile
}

void Graphic::OnDisable() { Layout::MarkDirty(Owner()); }

Ref<Graphic> MeshEffect::GetGraphic() const { return Owner().GetCached(graphic_); }

void MeshEffect::MarkMeshDirty() const {
  // An effect may stand on an object without a graphic, and then there is nothing to mark.
  if (const Ref<Graphic> graphic = GetGraphic()) graphic->MarkMeshDirty();
}

}  // namespace Engine
