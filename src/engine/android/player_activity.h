#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/android/android_bridge.h"

namespace Engine::Android {

/// The activity that the player runs in. It owns the UI thread.
class PlayerActivity final : public Activity {
 public:
  void RunOnUiThread(std::function<void()> runnable) override;
  /// Runs what is queued and ends the thread.
  void Finish();

 private:
  void Run(const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any queued_;
  std::deque<std::function<void()>> queue_;
  std::jthread thread_{std::bind_front(&PlayerActivity::Run, this)};
};

}  // namespace Engine::Android
