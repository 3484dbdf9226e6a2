#pragma once

#include <string>
#include <string_view>

/// A hot-update module as it is published: a native shared object behind a header of 64 bytes.
///
///     bytes  0-1   "MZ"
///            2-7   the version of this format, little-endian
///            8-15  the length of the shared object, little-endian
///           16-63  the stamp of the public headers that it was built against
namespace Engine::ModuleImage {

constexpr std::size_t kHeaderSize = 64;

/// A digest of all headers of the engine and the core in this build. The layout of their classes
/// is compiled into a module, so a module fits only the build that has the same stamp.
std::string_view HeaderStamp();

/// The image of a shared object that was built against this build's headers.
std::string Pack(std::string_view sharedObject);
/// The shared object within `image`; a format error unless the header is sound and fits this build,
/// and the shared object is whole and of this machine's kind.
std::string_view Unpack(std::string_view image);

}  // namespace Engine::ModuleImage
