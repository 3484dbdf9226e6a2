#include "content/image_check.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;
using Clock = std::chrono::steady_clock;

bool IsImage(const Path& path) { return path.extension() == ".png" || path.extension() == ".svg"; }

// Every image file below the source's app/ and package/.
std::vector<Path> ImagesOf(const Path& source) {
  std::vector<Path> images;
  for (const char* part : {"app", "package"}) {
    if (!fs::is_directory(source / part)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / part)) {
      if (entry.is_regular_file() && IsImage(entry.path())) images.push_back(entry.path());
    }
  }
  std::ranges::sort(images);
  return images;
}

// The SVG files among the images, by their file names.
using SvgsByName = std::map<std::string, std::vector<Path>>;

// The densities that texture records give the files that they name: "./a.svg" beside the record,
// or a path that ends the file's own.
void AddDensities(const Json& value, const Path& folder, const SvgsByName& svgs,
                  std::map<Path, std::set<int>>& densities) {
  if (value.is_array()) {
    for (const Json& item : value) AddDensities(item, folder, svgs, densities);
    return;
  }
  if (!value.is_object()) return;
  const auto file = value.find("file");
  const auto density = value.find("density");
  if (file != value.end() && file->is_string() && density != value.end() &&
      density->is_number_integer()) {
    const std::string named = file->get<std::string>();
    const Path beside = (folder / named).lexically_normal();
    // Either way the file has the name that the record ends in.
    const auto sameName = svgs.find(Path(named).filename().string());
    if (sameName != svgs.end()) {
      for (const Path& image : sameName->second) {
        if (image == beside ||
            (!named.starts_with('.') && image.generic_string().ends_with("/" + named))) {
          densities[image].insert(density->get<int>());
        }
      }
    }
  }
  for (const auto& [key, item] : value.items()) AddDensities(item, folder, svgs, densities);
}

std::optional<Json> RecordIn(const Path& file) {
  try {
    return ParseJson(DecodeText(ReadFile(file)));
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::map<Path, std::set<int>> DensitiesOf(const Path& source, const std::vector<Path>& images) {
  std::map<Path, std::set<int>> densities;
  SvgsByName svgs;
  for (const Path& image : images) {
    if (image.extension() == ".png") {
      densities[image] = {1};  // a PNG file has one size
    } else {
      densities[image] = {Texture::kDefaultSvgDensity};
      svgs[image.filename().string()].push_back(image);
    }
  }
  for (const char* part : {"app", "package"}) {
    if (!fs::is_directory(source / part)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / part)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // A record that does not read is another check's to report.
      if (const std::optional<Json> record = RecordIn(entry.path())) {
        AddDensities(*record, entry.path().parent_path().lexically_normal(), svgs, densities);
      }
    }
  }
  return densities;
}

// The resident bytes of a process; 0 once it has gone.
std::int64_t ResidentBytes(pid_t process) {
  std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
  std::int64_t pages = 0;
  std::int64_t resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// In the child: decodes, and writes to `said` what decoding had to say.
[[noreturn]] void DecodeHere(const std::string& bytes, int density, const ImageBudget& budget,
                             int said) {
  const auto seconds = static_cast<rlim_t>(budget.cpuSeconds);
  const rlimit cpu{seconds, seconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  std::string problem;
  try {
    Image::Decode(bytes, Image::IsSvg(bytes) ? density : 1);
  } catch (const std::exception& error) {
    problem = error.what();
  }
  std::ignore = write(said, problem.data(), problem.size());
  _exit(0);
}

// Decodes `bytes` as the player does, in a child process: what it has to say of them, or nothing.
std::string DecodeApart(const std::string& bytes, int density, const ImageBudget& budget) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) throw Error(ErrorKind::Io, "cannot make a pipe");
  const pid_t child = fork();
  if (child < 0) throw Error(ErrorKind::Io, "cannot start a process to decode an image");
  if (child == 0) {
    close(ends[0]);
    DecodeHere(bytes, density, budget, ends[1]);
  }
  close(ends[1]);

  std::string said;
  std::string stopped;
  const Clock::time_point start = Clock::now();
  // What it shares of this process at first is not its own.
  const std::int64_t inherited = ResidentBytes(child);
  for (bool open = true; open;) {
    pollfd wait{.fd = ends[0], .events = POLLIN};
    poll(&wait, 1, 20);
    if (wait.revents != 0) {
      std::array<char, 4096> block{};
      const ssize_t count = read(ends[0], block.data(), block.size());
      if (count > 0) said.append(block.data(), count);
      open = count > 0 || (count < 0 && errno == EINTR);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (open && seconds > budget.seconds) {
      stopped = Format("decoding it took more than {0} s", budget.seconds);
    } else if (open && ResidentBytes(child) - inherited > budget.bytes) {
      stopped = Format("decoding it took more than {0} MiB", budget.bytes >> 20);
    }
    if (!stopped.empty()) {
      kill(child, SIGKILL);
      break;
    }
  }
  close(ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!stopped.empty()) return stopped;
  if (WIFSIGNALED(status)) {
    return WTERMSIG(status) == SIGXCPU
               ? Format("decoding it took more than {0} s of the processor", budget.cpuSeconds)
               : Format("decoding it ended with signal {0}", WTERMSIG(status));
  }
  return said;
}

}  // namespace

std::vector<std::string> CheckImages(const Path& source, const ImageBudget& budget) {
  const std::vector<Path> images = ImagesOf(source);
  std::vector<std::string> problems;
  for (const auto& [image, densities] : DensitiesOf(source, images)) {
    const std::string bytes = ReadFile(image);
    const std::string name = image.lexically_relative(source).generic_string();
    for (const int density : densities) {
      const bool fits = density >= 1 && density <= Texture::kMostDensity;
      const std::string problem =
          fits ? DecodeApart(bytes, density, budget) : "the density is out of range";
      if (problem.empty()) continue;
      problems.push_back(Image::IsSvg(bytes)
                             ? Format("{0}: at density {1}: {2}", name, density, problem)
                             : Format("{0}: {1}", name, problem));
    }
  }
  return problems;
}

}  // namespace Quarn::Content
