/*
 * Holds the table that the worker looks its job up in, and the read loop by which a job takes in
 * its input.
 */
#include "content/worker.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "content/content_reading.h"
#include "content/module_proof.h"
#include "content/svg_drawing.h"
#include "engine/base/error.h"

namespace Quarn::Content {

std::span<const WorkerJob> WorkerJobs() {
  // Static, since the span returned only points to it.
  static constexpr WorkerJob kJobs[] = {
      {"draw-svg", &DrawSvgJob},
      {"module", &LoadModuleJob},
      {"read-content", &ReadContentJob},
  };
  return kJobs;
}

std::string ReadStandardInput() {
  std::string bytes;
  std::array<char, 65'536> block{};
  // A count of 0 is the end of the input. A read broken off by a signal is tried again.
  while (const ssize_t count = read(STDIN_FILENO, block.data(), block.size())) {
    if (count > 0) bytes.append(block.data(), count);
    if (count < 0 && errno != EINTR) {
      throw Engine::Error(Engine::ErrorKind::Io, "cannot read the standard input");
    }
  }
  return bytes;
}

}  // namespace Quarn::Content
