/*
 * Runs queued functions in order on a thread of its own: RunOnUiThread fills the queue and wakes
 * Run, and Finish asks for a stop and waits for the thread.
 */
#include "engine/android/player_activity.h"

#include <utility>

#include "engine/base/console.h"

namespace Engine::Android {

void PlayerActivity::RunOnUiThread(std::function<void()> runnable) {
  const std::scoped_lock lock(mutex_);
  queue_.push_back(std::move(runnable));
  queued_.notify_one();
}

void PlayerActivity::Finish() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void PlayerActivity::Run(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  // After a stop request the wait still answers true while something is queued, so the loop ends
  // only once the queue is empty.
  while (queued_.wait(lock, stop, [this] { return !queue_.empty(); })) {
    std::deque<std::function<void()>> runnables = std::exchange(queue_, {});
    // The functions run without the lock, so that one of them can queue another without a
    // deadlock.
    lock.unlock();
    for (; !runnables.empty(); runnables.pop_front()) CallGuarded(runnables.front());
    lock.lock();
  }
}

}  // namespace Engine::Android
