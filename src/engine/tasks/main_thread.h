#pragma once

#include <functional>

/// The thread that runs the frame loop, as other threads see it.
namespace Engine::MainThread {

bool IsCurrent();
/// From any thread: runs `action` in the coming frame, before the waits are checked.
void Post(std::function<void()> action);

// For the frame loop.
void RunPosted();
void DropPosted();

}  // namespace Engine::MainThread
