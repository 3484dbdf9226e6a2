#include "content/image_check.h"
#include "content/svg_drawing.h"
#include "content/worker.h"

namespace Quarn::Content {

std::span<const WorkerJob> WorkerJobs() {
  static constexpr WorkerJob kJobs[] = {
      {"decode-png", &DecodePngJob},
      {"draw-svg", &DrawSvgJob},
  };
  return kJobs;
}

}  // namespace Quarn::Content
