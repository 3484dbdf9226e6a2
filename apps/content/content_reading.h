#pragma once

#include <map>
#include <span>
#include <string>

#include "content/child_process.h"
#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// What reading the content of a source found: a line for each mistake, and the fragment stages
/// that its records name, each with its name for a line.
struct ContentReading {
  Problems problems;
  std::map<Engine::Path, std::string> shaders;
};

/// Reads the content of a source as the player will, with the types that `module` adds: every
/// template, scene and typed record of app/Resources and package/, and then makes every scene
/// and template as the player would. It runs in the worker, since loading the module and making
/// what content asks for cannot be stopped once begun. A file that takes the worker past its
/// limits is told by its path below the source, and the rest are read again without it.
ContentReading ReadContent(const Engine::Path& source, const Engine::Path& module,
                           const ChildLimits& limits = {});

/// The worker's job "read-content": SOURCE, MODULE (empty for none), then the files below SOURCE
/// to leave out. It writes records to standard output, each ended by a zero byte: "at" with what
/// it is doing and the file, "problem" with a line, "shader" with a file and its name.
int ReadContentJob(std::span<const std::string> arguments);

}  // namespace Quarn::Content
