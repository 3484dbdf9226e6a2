/*
 * Keeps track of the one graphics device, which registers itself on construction and withdraws on
 * destruction.
 */
#include "engine/render/graphics_device.h"

#include "engine/base/error.h"

namespace Engine {
namespace {

constexpr int kUsualMaxTextureSize = 4096;

GraphicsDevice* current = nullptr;

}  // namespace

GraphicsDevice::GraphicsDevice(int maxTextureSize) : maxTextureSize_(maxTextureSize) {
  // A constructor that throws runs no destructor of its class, so the existing device stays
  // registered.
  if (current) throw Error(ErrorKind::InvalidOperation, "there is a graphics device already");
  current = this;
}

GraphicsDevice::~GraphicsDevice() { current = nullptr; }

GraphicsDevice* GraphicsDevice::Current() { return current; }

int GraphicsDevice::MaxTextureSize() {
  return current ? current->maxTextureSize_ : kUsualMaxTextureSize;
}

}  // namespace Engine
