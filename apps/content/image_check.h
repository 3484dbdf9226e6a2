#pragma once

#include <string>

#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// Draws every SVG file of the staged source `folder`'s app/ and package/ at each density that
/// content gives it: 2, and each that a texture record names it with, "./a.svg" beside the record
/// or a path that the file's ends in. Each drawing is made by the worker in a child of its own,
/// within `ChildLimits`' defaults, and `Engine::Texture::DrawingOf` names the file that holds it,
/// the SVG file's own for the density of 2. A file that holds a PNG file already, as one of a copy
/// that was staged before does, is decoded as the player decodes it and left as it is. Answers a
/// line for each drawing that failed, naming the file below `folder`.
Problems DrawSvgFiles(const Engine::Path& folder);

/// Decodes every PNG file of `folder`'s app/ and package/ as the player does. Answers a line for
/// each image that the player would refuse, naming the file below `folder`; none when all are
/// sound.
Problems CheckImages(const Engine::Path& folder);

}  // namespace Quarn::Content
