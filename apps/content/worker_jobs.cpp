#include "content/content_reading.h"
#include "content/worker.h"

namespace Quarn::Content {

std::span<const WorkerJob> WorkerJobs() {
  static constexpr WorkerJob kJobs[] = {
      {"read-content", &ReadContentJob},
  };
  return kJobs;
}

}  // namespace Quarn::Content
