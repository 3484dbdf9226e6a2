// Whatever the bytes, the checks of a module image accept them or refuse them with a content
// error, and never load them.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/error.h"
#include "engine/modules/module_image.h"

namespace {

using namespace Engine;

constexpr std::size_t kLengthAt = 8;
constexpr std::size_t kStampAt = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  // The length of the shared object and this build's stamp go in their places, so that the checks
  // of the shared object behind them are reached.
  if (image.size() >= ModuleImage::kHeaderSize) {
    std::uint64_t length = image.size() - ModuleImage::kHeaderSize;
    for (std::size_t i = kLengthAt; i < kStampAt; ++i, length >>= 8) {
      image[i] = static_cast<char>(length & 0xff);
    }
    const std::string_view stamp = ModuleImage::HeaderStamp();
    image.replace(kStampAt, ModuleImage::kHeaderSize - kStampAt,
                  stamp.substr(0, ModuleImage::kHeaderSize - kStampAt));
  }
  try {
    static_cast<void>(ModuleImage::Unpack(image));
  } catch (const Error& error) {
    if (error.Kind() != ErrorKind::Content) std::abort();
  }
  return 0;
}
