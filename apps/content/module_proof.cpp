#include "content/module_proof.h"

#include <iostream>

#include "content/child_process.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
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
  limits.bytes += 2 * static_cast<std::int64_t>(imageSize);
  return limits;
}

}  // namespace

Problems ProveModule(const Path& file) {
  const auto refused = [&](const std::string& why) { return Problems{file.string() + ": " + why}; };
  std::error_code failed;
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
    return refused(CaughtError().Message());
  }
  const ChildLimits limits = LimitsFor(image.size());
  const ChildResult loaded =
      RunChild({WorkerProgram(), "module", std::to_string(image.size())}, image, limits);
  if (loaded.Succeeded()) return {};
  const std::string doing = "loading it as a player would";
  if (loaded.signal != 0 || loaded.exitCode == 0 || !loaded.started) {
    return refused(loaded.Failure(doing, limits));
  }
  // What the system's loader or a sanitizer says may take lines, and the last tells what it was.
  const std::vector<std::string> lines = SplitLines(Trim(loaded.errors));
  return refused(
      Format("{0} failed: {1}", doing,
             lines.empty() ? Format("exit code {0}", loaded.exitCode) : Trim(lines.back())));
}

int LoadModuleJob(std::span<const std::string> arguments) {
  if (arguments.size() != 1) throw Error(ErrorKind::Argument, "the job takes the image's size");
  std::string image(std::stoull(arguments.front()), '\0');
  if (!std::cin.read(image.data(), static_cast<std::streamsize>(image.size()))) {
    throw Error(ErrorKind::Io, "the module image did not come whole");
  }
  Module::Load(image);
  return 0;
}

}  // namespace Quarn::Content
