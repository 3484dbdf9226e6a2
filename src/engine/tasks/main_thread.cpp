/*
 * Collects actions under a mutex and runs them in the order in which they were posted.
 */
#include "engine/tasks/main_thread.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/console.h"

namespace Engine::MainThread {
namespace {

// The thread that initializes this file's statics counts as the main one.
const std::thread::id mainThread = std::this_thread::get_id();
std::mutex mutex;
std::vector<std::function<void()>> posted;

std::vector<std::function<void()>> TakePosted() {
  const std::scoped_lock lock(mutex);
  return std::exchange(posted, {});
}

}  // namespace

bool IsCurrent() { return std::this_thread::get_id() == mainThread; }

void Post(std::function<void()> action) {
  const std::scoped_lock lock(mutex);
  posted.push_back(std::move(action));
}

void RunPosted() {
  // The lock is free again before the first action runs, so an action may post; that one waits for
  // the next call.
  for (const std::function<void()>& action : TakePosted()) CallGuarded(action);
}

void DropPosted() { TakePosted(); }

}  // namespace Engine::MainThread
