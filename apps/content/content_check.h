#pragma once

#include "content/problems.h"
#include "content/staging.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// Stages `source` (see `StagedSource`), and reads the copy's content as the player will: every
/// template, scene and typed record of app/Resources and package/, through the readers that loading
/// uses, with every reference that they make to templates, assets, built-in resources and objects.
/// Compiles every shader, and counts the objects that each template makes. Nothing is written.
///
/// `module`, the image of the game's module, brings the types that the game adds; without one,
/// content that names them is refused. Each problem is one line that names the file, the object
/// by its path of names, the component's type and the field, then what is wrong.
Problems CheckContent(const Engine::Path& source, const Engine::Path& module);

/// The same for a source already staged. What is wrong beyond the staging's own problems is told
/// only when it copied every file.
Problems CheckContent(const StagedSource& staged, const Engine::Path& module);

}  // namespace Quarn::Content
