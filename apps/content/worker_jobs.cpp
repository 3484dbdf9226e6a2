#include "content/worker.h"

namespace Quarn::Content {

std::span<const WorkerJob> WorkerJobs() {
  static constexpr WorkerJob kJobs[] = {
      {nullptr, nullptr},
  };
  return std::span(kJobs).first(0);
}

}  // namespace Quarn::Content
