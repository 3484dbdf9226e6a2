#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/error.h"

namespace Engine {

using Path = std::filesystem::path;

/// All bytes of a file; a file-not-found or an I/O error otherwise.
std::string ReadFile(const Path& path);
/// Writes, syncs and renames, so that `path` holds its old bytes or all of the new ones, whenever
/// the process dies. Creates missing folders. A failure is an I/O error.
void WriteFile(const Path& path, std::string_view bytes);

/// The error of failing to `doing` (as "write") at `path` with `code`, an `errno`: a storage error
/// where the device has no room, or a file may grow no larger, and an I/O error otherwise.
Error IoError(std::string_view doing, const Path& path, int code);

/// Whether `name` is a relative path that cannot lead out of the folder it is joined to.
bool StaysInside(std::string_view name);

}  // namespace Engine
