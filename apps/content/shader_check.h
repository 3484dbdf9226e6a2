#pragma once

#include "content/child_process.h"
#include "content/problems.h"
#include "engine/base/files.h"

namespace Quarn::Content {

/// What compiling one shader may take at publish; a compiler that takes more is stopped.
using ShaderBudget = ChildLimits;

/// Compiles a fragment stage with the reference compiler of GLSL ES, `glslangValidator`, and links
/// it with the engine's vertex stage, as the player's device would. It is held to what every device
/// of OpenGL ES 3.0 accepts: the least uniform vectors, inputs, textures and draw buffers that the
/// standard promises. A stage is refused as well when its expressions nest, or its statements
/// grow, past what a player's own compiler is trusted with, or when it declares an array of more
/// than `kLargestArray` elements. Adds a line for each mistake, naming the file (as `name`) and the
/// line, or one that says that the compiler took more than `budget`.
void CheckFragmentShader(const Engine::Path& file, const std::string& name, Problems& problems,
                         const ShaderBudget& budget = {});

/// How many words (names, numbers and signs) one statement of a stage may have once its macros are
/// expanded, how deep its brackets may nest, and how many words it may have in all. They are
/// counted before the compiler makes its tree, since it holds all that it prints of one: a
/// statement of 4,000 words is at most 2,000 deep, and 80,000 words make about 90,000 parts.
constexpr int kLongestShaderStatement = 4'000;
constexpr int kDeepestShaderNesting = 256;
constexpr int kLargestShaderText = 80'000;
/// How deep the tree of a stage's expressions and statements may be. Mesa's compiler, which the
/// player runs on a desktop, recurses once for each level and ran out of its stack past 19,000.
constexpr int kDeepestShaderTree = 1'000;
/// How many parts (operations, operands, statements) a stage may have. Mesa took a second for
/// 36,000 of them, and more than a minute for 576,000.
constexpr int kLargestShaderTree = 20'000;
/// The largest array that a stage may declare, in elements. A uniform array cannot be larger than
/// the 224 vectors that a device must offer, and an array of locals lives in the few registers of
/// a fragment: Mesa took 0.9 s for one of 1,024 floats read at a computed index, 165 s for one of
/// 65,536, and more than 2 GiB for one of 16M.
constexpr std::int64_t kLargestArray = 256;

}  // namespace Quarn::Content
