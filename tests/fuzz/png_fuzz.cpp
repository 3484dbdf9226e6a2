// Whatever the bytes, decoding them as a PNG file ends in an image or in a content error.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/error.h"
#include "engine/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    static_cast<void>(Engine::Image::Decode(bytes));
  } catch (const Engine::Error& error) {
    if (error.Kind() != Engine::ErrorKind::Content) std::abort();
  }
  return 0;
}
