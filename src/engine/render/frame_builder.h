#pragma once

#include "engine/render/draw_list.h"

namespace Engine {

/// Replaces `list` with the frame as the scenes stand: a pass for each camera, and then one for the
/// overlays. What is out of view is left out. A renderer that fails is reported to the console and
/// stops no other. It needs no graphics device.
void BuildFrame(DrawList& list);

}  // namespace Engine
