#include "content/worker.h"

#include "content/module_proof.h"

namespace Quarn::Content {

std::span<const WorkerJob> WorkerJobs() {
  static constexpr WorkerJob kJobs[] = {
      {"module", LoadModuleJob},
  };
  return kJobs;
}

}  // namespace Quarn::Content
