#pragma once

/// Turns the host's pointer into the events of "pointer_event.h".
namespace Engine::PointerDispatch {

/// Whether the pointer is on a canvas element, or is holding one; the world should then ignore it.
bool IsOverCanvas();

/// For the frame loop.
void Step();

}  // namespace Engine::PointerDispatch
