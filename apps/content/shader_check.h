#pragma once

#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// Compiles a fragment stage with the reference compiler of GLSL ES, `glslangValidator`, as the
/// player's device would, and adds a line for each error that it reports. `name` is how the file is
/// named in those lines.
void CheckFragmentShader(const Engine::Path& file, const std::string& name, Problems& problems);

}  // namespace Quarn::Content
