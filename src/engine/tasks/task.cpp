/*
 * Awaits the tasks in list order and holds back the first failure until the last has ended.
 */
#include "engine/tasks/task.h"

namespace Engine {

Task<> CompletedTask() { co_return; }

Task<> WhenAll(std::vector<Task<>> tasks) {
  std::exception_ptr firstFailure;
  for (Task<>& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace Engine
