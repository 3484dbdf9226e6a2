#pragma once

#include "engine/render/sprite_renderer.h"

namespace Zelt::SimBuildSystemV2::ReferenceRiverReflectionGroups {

/// What a sprite is mirrored together with, about one foot line: its outermost entity that stands
/// on a floor, else its unit of an art group, else only itself.
Engine::Transform& GroupRootOf(const Engine::SpriteRenderer& spriteRenderer);

}  // namespace Zelt::SimBuildSystemV2::ReferenceRiverReflectionGroups
