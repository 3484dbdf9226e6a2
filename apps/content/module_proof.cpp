/*
 * Decides whether a module image may be published, first by checks in this process and then by
 * really loading it in a child. `ProveModule` is the parent's side and `LoadModuleJob` the
 * child's; the job name "module" and the image on standard input connect them. Whatever goes wrong
 * on the way becomes a single line that begins with the file's path.
 */
#include "content/module_proof.h"

#include "content/child_process.h"
#include "content/worker.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/modules/module.h"
#include "engine/modules/module_image.h"
#include "engine/net/http.h"

namespace Quarn::Content {
namespace {

using namespace Engine;

// A player downloads no larger module.
constexpr std::size_t kLargestImage = Http::kMaxBodyBytes;

/// The worker holds the image, and then maps it, as a player does.
ChildLimits LimitsFor(std::size_t imageSize) {
  ChildLimits limits;
  // An image of 10 MiB raises the limit by 20 MiB.
  limits.bytes += 2 * static_cast<std::int64_t>(imageSize);
  return limits;
}

}  // namespace

Problems ProveModule(const Path& file) {
  const auto refused = [&](const std::string& why) { return Problems{file.string() + ": " + why}; };
  std::error_code failed;
  // This overload reports a missing file through `failed` and does not throw. Asking for the size
  // first keeps an oversized file from being read into memory.
  const std::uintmax_t size = std::filesystem::file_size(file, failed);
  if (failed) return refused("cannot be read: " + failed.message());
  if (size > kLargestImage) {
    return refused(Format("the module image has {0} bytes, and a player downloads at most {1} MiB",
                          size, kLargestImage >> 20));
  }
  std::string image;
  try {
    image = ReadFile(file);
    ModuleImage::Unpack(image);  // the first line, before anything of it runs
  } catch (...) {
    // Whatever reading or unpacking throws becomes a refusal, so the caller gets it in its list of
    // problems.
    return refused(CaughtError().Message());
  }
  const ChildLimits limits = LimitsFor(image.size());
  const ChildResult loaded = RunChild({WorkerProgram(), "module"}, image, limits);
  if (loaded.Succeeded()) return {};
  return refused(loaded.FailureInLastLine("loading it as a player would", limits));
}

int LoadModuleJob(std::span<const std::string> /*arguments*/) {
  // Nothing is caught here, so 0 is returned only when the load came to its end.
  Module::Load(ReadStandardInput());
  return 0;
}

}  // namespace Quarn::Content
