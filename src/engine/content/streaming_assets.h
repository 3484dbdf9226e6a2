#pragma once

#include <string>

#include "engine/base/files.h"

namespace Engine {

/// The bytes of a file among the streaming assets, asked for as a request, which is how a phone
/// reaches into its app package. Every failure is a web-request error.
std::string RequestStreamingAsset(const Path& path);

}  // namespace Engine
