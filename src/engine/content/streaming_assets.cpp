/*
 * Reads the file whole, and rethrows an engine `Error` as a web-request one with its message kept.
 */
#include "engine/content/streaming_assets.h"

#include "engine/base/error.h"

namespace Engine {

std::string RequestStreamingAsset(const Path& path) {
  try {
    return ReadFile(path);
  } catch (const Error& error) {
    throw Error(ErrorKind::WebRequest, error.Message());
  }
}

}  // namespace Engine
