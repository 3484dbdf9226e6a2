#pragma once

#include <functional>

#include "engine/host/time.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

// The waits are checked once a frame, after `OnUpdate`, in the order in which they began; a flow
// that goes from one wait straight to the next keeps its place. A cancelled token ends a wait with
// the cancellation error.

namespace Engine {

Task<> NextFrame(CancellationToken token = {});
Task<> Delay(int milliseconds, Clock clock = Clock::Game, CancellationToken token = {});
/// Tests `condition` at once, and then once a frame.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> condition, CancellationToken token = {});
Task<> Never();

/// The frame loop's side of the waits.
namespace Waits {

void Check();
/// Destroys every task that has not ended.
void Abandon();

}  // namespace Waits
}  // namespace Engine
