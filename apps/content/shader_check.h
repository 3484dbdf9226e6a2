#pragma once

#include <cstdint>

#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// What compiling one shader may take at publish; a compiler that takes more is stopped.
struct ShaderBudget {
  int cpuSeconds = 10;
  std::int64_t bytes = std::int64_t{1} << 30;
};

/// Compiles a fragment stage with the reference compiler of GLSL ES, `glslangValidator`, as the
/// player's device would, and adds a line for each error that it reports, or one that says it took
/// more than `budget`. `name` is how the file is named in those lines.
void CheckFragmentShader(const Engine::Path& file, const std::string& name, Problems& problems,
                         const ShaderBudget& budget = {});

}  // namespace Quarn::Content
