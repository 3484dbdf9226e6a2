/*
 * Keeps a texture's copy on the device in step with its source, by comparing revisions at each
 * bind and uploading only when they differ. A framebuffer is added the first time that the texture
 * is drawn into. The source is held by reference and must outlive every use of the copy.
 */
#include "engine/render/gl/device_texture.h"

#include <GLES3/gl3.h>

#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/render/graphics_device.h"

namespace Engine::Gl {

DeviceTexture::DeviceTexture(const Texture& source)
    : source_(source), kind_(source.IsArray() ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D) {
  glGenTextures(1, &name_);
}

DeviceTexture::~DeviceTexture() {
  // OpenGL ignores the name 0, so a texture that never was a target needs no check.
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &name_);
}

void DeviceTexture::Bind() {
  glBindTexture(kind_, name_);
  // The exchange answers the revision uploaded before. It is empty at first and so equals none,
  // which makes the first bind upload.
  if (std::exchange(uploadedRevision_, source_.Revision()) != source_.Revision()) Upload();
  SetSampling();
}

void DeviceTexture::BindAsTarget() {
  if (framebuffer_ == 0) {
    // Gives the texture its storage, without which the framebuffer would be incomplete.
    Bind();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, kind_, name_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void DeviceTexture::Upload() const {
  const Vec2i size = source_.Size();
  const void* data = source_.UploadData();
  if (glm::max(size.x, size.y) > GraphicsDevice::MaxTextureSize()) {
    // `Bind` has recorded the revision already, so this is reported once for each revision and not
    // in every frame.
    Console::Error(Format("The texture \"{0}\" is too large to draw: {1}", source_.name, size));
  } else if (source_.IsArray()) {
    glTexImage3D(kind_, 0, GL_RGBA8, size.x, size.y, source_.LayerCount(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, data);
  } else if (source_.GetFormat() == TextureFormat::Float) {
    // Half floats are the widest that every device can filter.
    glTexImage2D(kind_, 0, GL_R16F, size.x, size.y, 0, GL_RED, GL_FLOAT, data);
  } else {
    glTexImage2D(kind_, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  if (source_.HasMipmaps()) glGenerateMipmap(kind_);
}

// Runs at every bind, so a change of filter or wrap shows without an upload.
void DeviceTexture::SetSampling() const {
  const GLint filter = source_.filter == TextureFilter::Bilinear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = source_.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(kind_, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(kind_, GL_TEXTURE_MIN_FILTER,
                  source_.HasMipmaps() ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(kind_, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(kind_, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace Engine::Gl
