/*
 * Executes a draw list with OpenGL ES: the geometry of all passes is uploaded once, and each batch
 * then draws its range of the shared index buffer. The vertex layout is declared once in the
 * constructor, while program, scissor, stencil and blending are set anew for each batch, so no
 * batch depends on the one before. Counterparts of textures and shaders are made on first use and
 * dropped at the start of a frame once their asset is gone.
 */
#include "engine/render/gl/device.h"

#include <GLES3/gl3.h>

#include <bit>
#include <cstddef>
#include <span>

namespace Engine::Gl {
namespace {

int QueryMaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

/// OpenGL takes an offset into a buffer in the place of a pointer.
const void* BufferOffset(std::size_t bytes) { return std::bit_cast<const void*>(bytes); }

// The attribute is tied to whichever buffer is bound to GL_ARRAY_BUFFER at the time of the call,
// so the right one must be bound first.
template <class Element>
void DeclareAttribute(Attribute attribute, int floats, std::size_t offset) {
  glVertexAttribPointer(attribute, floats, GL_FLOAT, GL_FALSE, sizeof(Element),
                        BufferOffset(offset));
}

template <class Element>
void Fill(GLenum kind, GLuint buffer, const std::vector<Element>& elements) {
  glBindBuffer(kind, buffer);
  glBufferData(kind, static_cast<GLsizeiptr>(std::span(elements).size_bytes()), elements.data(),
               GL_STREAM_DRAW);
}

void Switch(GLenum feature, bool on) { (on ? glEnable : glDisable)(feature); }

// The channel buffer may end before the vertices do, so a batch without channels must not read it.
// With the arrays off, the shader gets the constant set here.
void SetChannels(bool present) {
  for (const Attribute attribute : {kUv1, kUv2, kUv3}) {
    (present ? glEnableVertexAttribArray : glDisableVertexAttribArray)(attribute);
    if (!present) glVertexAttrib4f(attribute, 0, 0, 0, 0);
  }
}

void SetScissor(const std::optional<Rect>& pixels) {
  Switch(GL_SCISSOR_TEST, pixels.has_value());
  if (!pixels) return;
  const Vec2i corner = pixels->Min();
  const Vec2i size = pixels->Size();
  glScissor(corner.x, corner.y, size.x, size.y);
}

// A mask's shader answers a transparent colour, so marking leaves the picture as it is.
void SetStencil(StencilUse use) {
  Switch(GL_STENCIL_TEST, use != StencilUse::None);
  if (use == StencilUse::ClearAndMark) glClear(GL_STENCIL_BUFFER_BIT);
  const bool marks = use == StencilUse::ClearAndMark || use == StencilUse::Mark;
  // Marking always passes and writes the reference value, 1. The other uses write nothing and
  // compare the lowest bit: `OnlyMarked` draws where it is 1, `OnlyUnmarked` where it is 0.
  glStencilOp(GL_KEEP, GL_KEEP, marks ? GL_REPLACE : GL_KEEP);
  glStencilFunc(marks ? GL_ALWAYS : GL_EQUAL, use == StencilUse::OnlyUnmarked ? 0 : 1, 1);
}

void SetBlend(BlendMode mode) {
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(mode == BlendMode::Premultiplied ? GL_ONE : GL_SRC_ALPHA,
                      GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

Device::Device() : GraphicsDevice(QueryMaxTextureSize()) {
  glEnable(GL_BLEND);
  glGenBuffers(1, &indexBuffer_);

  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // These declarations outlast the constructor, since `Fill` replaces what a buffer holds but
  // never its name.
  DeclareAttribute<Vertex>(kPosition, 3, offsetof(Vertex, position));
  DeclareAttribute<Vertex>(kUv, 2, offsetof(Vertex, uv));
  DeclareAttribute<Vertex>(kColor, 4, offsetof(Vertex, color));
  for (const Attribute attribute : {kPosition, kUv, kColor}) glEnableVertexAttribArray(attribute);

  glGenBuffers(1, &channelBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, channelBuffer_);
  DeclareAttribute<VertexChannels>(kUv1, 4, offsetof(VertexChannels, uv1));
  DeclareAttribute<VertexChannels>(kUv2, 4, offsetof(VertexChannels, uv2));
  DeclareAttribute<VertexChannels>(kUv3, 4, offsetof(VertexChannels, uv3));
}

Device::~Device() {
  // The caches are destroyed after this body and delete OpenGL objects too, so the context must
  // still be current then.
  for (const GLuint buffer : {vertexBuffer_, channelBuffer_, indexBuffer_}) {
    glDeleteBuffers(1, &buffer);
  }
}

void Device::Execute(const DrawList& list) {
  textures_.DropUnused();
  programs_.DropUnused();
  UploadGeometry(list);
  for (const Pass& pass : list.Passes()) {
    BeginPass(pass);
    for (const Batch& batch : pass.batches) DrawBatch(batch, pass);
  }
  // Leaves the screen bound, which is what `ReadScreen` reads from.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Device::ReadScreen(Vec2i size) {
  Image image(size);
  // OpenGL gives the rows from the bottom, which is how an image keeps them.
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
  // Whatever the framebuffer holds, nothing shows through a screen.
  for (Color32& pixel : std::span(image.Data(), static_cast<std::size_t>(size.x) * size.y)) {
    pixel.a = 255;
  }
  return image;
}

void Device::UploadGeometry(const DrawList& list) const {
  Fill(GL_ARRAY_BUFFER, vertexBuffer_, list.Vertices());
  Fill(GL_ARRAY_BUFFER, channelBuffer_, list.Channels());
  Fill(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, list.Indices());
}

void Device::BeginPass(const Pass& pass) {
  if (pass.target) {
    textures_.For(*pass.target).BindAsTarget();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, pass.size.x, pass.size.y);
  if (!pass.clear) return;
  // A clear is confined to the scissor rectangle, and the last batch of the pass before may have
  // left one on.
  SetScissor(std::nullopt);
  glClearColor(pass.clear->r, pass.clear->g, pass.clear->b, pass.clear->a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Device::DrawBatch(const Batch& batch, const Pass& pass) {
  // The material must be set by now, though a `Draw` may leave it null.
  const Shader& shader = batch.state.material->GetShader();
  const Program& program = programs_.For(shader);
  if (!program.IsUsable()) return;
  program.Use(batch.state, pass.viewProjection, textures_);
  SetChannels(batch.state.hasChannels);
  SetScissor(batch.state.scissor);
  SetStencil(batch.state.stencil);
  SetBlend(shader.blend);
  // The offset is in bytes: a batch that starts at index 6 begins 24 bytes into the buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                 BufferOffset(batch.firstIndex * sizeof(VertexIndex)));
}

}  // namespace Engine::Gl
