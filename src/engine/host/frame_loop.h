#pragma once

/// The order of things within a frame, and at the end.
namespace Engine::FrameLoop {

/// Runs one frame that begins `seconds` after the last.
void Step(double seconds);

/// Destroys the tasks still waiting and every scene, and saves the preferences.
void Shutdown();

}  // namespace Engine::FrameLoop
