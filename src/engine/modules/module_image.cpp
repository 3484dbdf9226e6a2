#include "engine/modules/module_image.h"

#include <cstdint>

#include "engine/base/error.h"

namespace Engine::ModuleImage {
namespace {

constexpr std::string_view kMagic = "MZ";
constexpr std::uint64_t kFormatVersion = 1;
constexpr std::size_t kVersionSize = 6;
constexpr std::size_t kLengthSize = 8;
constexpr std::size_t kStampSize = kHeaderSize - kMagic.size() - kVersionSize - kLengthSize;

std::string LittleEndian(std::uint64_t number, std::size_t size) {
  std::string bytes;
  for (; bytes.size() < size; number >>= 8) bytes += static_cast<char>(number & 0xff);
  return bytes;
}

void Expect(bool holds, const std::string& problem) {
  if (!holds) throw Error(ErrorKind::Format, "the module image is refused: " + problem);
}

}  // namespace

std::string Pack(std::string_view sharedObject) {
  return std::string(kMagic)
      .append(LittleEndian(kFormatVersion, kVersionSize))
      .append(LittleEndian(sharedObject.size(), kLengthSize))
      .append(HeaderStamp().substr(0, kStampSize))
      .append(sharedObject);
}

std::string_view Unpack(std::string_view image) {
  Expect(image.size() >= kHeaderSize && image.starts_with(kMagic), "it has no header");
  const std::string_view sharedObject = image.substr(kHeaderSize);
  std::string_view header = image.substr(kMagic.size());
  const auto nextIs = [&header](std::string_view expected) {
    const bool matches = header.starts_with(expected);
    header.remove_prefix(expected.size());
    return matches;
  };
  Expect(nextIs(LittleEndian(kFormatVersion, kVersionSize)), "its format is of another version");
  Expect(nextIs(LittleEndian(sharedObject.size(), kLengthSize)),
         "its length is not the one in its header");
  Expect(nextIs(HeaderStamp().substr(0, kStampSize)),
         "it was built against other headers than this app; build it again");
  return sharedObject;
}

}  // namespace Engine::ModuleImage
