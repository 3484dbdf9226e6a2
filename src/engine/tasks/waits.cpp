#include "engine/tasks/waits.h"

#include <utility>
#include <vector>

namespace Engine {
namespace {

// Lets a sum of frame times reach the delay that it equals but for rounding.
constexpr double kTimeSlack = 1e-9;

std::vector<std::coroutine_handle<>> parked;

/// Suspends until the loop next checks the waits.
struct NextCheck : std::suspend_always {
  static void await_suspend(std::coroutine_handle<> wait) { parked.push_back(wait); }
};

}  // namespace

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
  token.ThrowIfCancelled();
  while (!condition()) {
    co_await NextCheck{};
    token.ThrowIfCancelled();
  }
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken token) {
  return WaitUntil([condition = std::move(condition)] { return !condition(); }, std::move(token));
}

Task<> NextFrame(CancellationToken token) {
  return WaitUntil([began = Time::Frame()] { return Time::Frame() > began; }, std::move(token));
}

Task<> Delay(int milliseconds, Clock clock, CancellationToken token) {
  const double end = Time::Now(clock) + milliseconds / 1000.0 - kTimeSlack;
  // Even the shortest delay yields, so that a loop around one cannot hang the frame.
  return WaitUntil(
      [=, began = Time::Frame()] { return Time::Frame() > began && Time::Now(clock) >= end; },
      std::move(token));
}

Task<> Never() { co_await std::suspend_always{}; }

void Waits::Check() {
  for (const std::coroutine_handle<> wait : std::exchange(parked, {})) wait.resume();
}

void Waits::Abandon() {
  LiveTask::DestroyAll();
  parked.clear();
}

}  // namespace Engine
