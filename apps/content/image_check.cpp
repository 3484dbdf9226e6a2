#include "content/image_check.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "content/child_process.h"
#include "content/worker.h"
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

// Children at once: each takes a processor, and up to 1 GiB.
constexpr std::size_t kAtOnce = 4;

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

constexpr std::string_view kBuiltIn = "builtin:";

// The densities that texture records give the files that they name: "./a.svg" beside the record,
// "builtin:UI/a.svg" among the app's resources, or a path that ends the file's own.
void AddDensities(const Json& value, const Path& folder, const Path& resources,
                  const SvgsByName& svgs, std::map<Path, std::set<int>>& densities) {
  if (value.is_array()) {
    for (const Json& item : value) AddDensities(item, folder, resources, svgs, densities);
    return;
  }
  if (!value.is_object()) return;
  const auto file = value.find("file");
  const auto density = value.find("density");
  if (file != value.end() && file->is_string() && density != value.end() &&
      density->is_number_integer()) {
    const std::string named = file->get<std::string>();
    const bool builtIn = named.starts_with(kBuiltIn);
    const Path beside = builtIn ? (resources / named.substr(kBuiltIn.size())).lexically_normal()
                                : (folder / named).lexically_normal();
    // Either way the file has the name that the record ends in.
    const auto sameName = svgs.find(Path(named).filename().string());
    if (sameName != svgs.end()) {
      for (const Path& image : sameName->second) {
        if (image == beside || (!builtIn && !named.starts_with('.') &&
                                image.generic_string().ends_with("/" + named))) {
          densities[image].insert(density->get<int>());
        }
      }
    }
  }
  for (const auto& [key, item] : value.items()) {
    AddDensities(item, folder, resources, svgs, densities);
  }
}

std::optional<Json> RecordIn(const Path& file) {
  try {
    return ParseJson(DecodeText(ReadFile(file)));
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Each SVG file's, from the usual one and those of the texture records of the source.
std::map<Path, std::set<int>> DensitiesOf(const Path& source, const std::vector<Path>& svgFiles) {
  std::map<Path, std::set<int>> densities;
  SvgsByName svgs;
  for (const Path& svg : svgFiles) {
    densities[svg] = {Texture::kDefaultSvgDensity};
    svgs[svg.filename().string()].push_back(svg);
  }
  for (const char* part : {"app", "package"}) {
    if (!fs::is_directory(source / part)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(source / part)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // A record that does not read is another check's to report.
      if (const std::optional<Json> record = RecordIn(entry.path())) {
        AddDensities(*record, entry.path().parent_path().lexically_normal(),
                     (source / "app/Resources").lexically_normal(), svgs, densities);
      }
    }
  }
  return densities;
}

// What the player's decoder says of a PNG file, or nothing when it reads. The decoder is the
// engine's own, which measures what it does as it goes, so it runs here and not in the worker.
std::string DecodePng(const std::string& bytes) {
  try {
    Image::Decode(bytes);
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

// What the worker said of an image, or nothing when it was done.
std::string InWorker(const std::vector<std::string>& job, const std::string& bytes,
                     const std::string& doing, std::string* output = nullptr) {
  const ChildLimits limits;
  std::vector<std::string> arguments = {WorkerProgram().string()};
  arguments.insert(arguments.end(), job.begin(), job.end());
  ChildResult result = RunChild(arguments, bytes, limits);
  if (!result.Succeeded()) return result.Failure(doing, limits);
  if (output) *output = std::move(result.output);
  return {};
}

// Runs `work` for each of `count` items, a few at once, since each waits for a child of its own.
// Answers what they found, in the order of the items.
Problems ForEachInParallel(std::size_t count, const std::function<Problems(std::size_t)>& work) {
  std::vector<Problems> found(count);
  std::atomic<std::size_t> next = 0;
  std::mutex failing;
  std::exception_ptr failure;
  const auto worker = [&] {
    for (std::size_t item = next++; item < count; item = next++) {
      try {
        found[item] = work(item);
      } catch (...) {
        const std::scoped_lock lock(failing);
        failure = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < std::min(count, kAtOnce); ++i) threads.emplace_back(worker);
    worker();
  }
  if (failure) std::rethrow_exception(failure);
  Problems problems;
  for (Problems& each : found) std::ranges::move(each, std::back_inserter(problems));
  return problems;
}

// Every drawing of one SVG file, the one that takes its place last, since the others are drawn
// from it.
Problems Draw(const Path& folder, const Path& svg, const std::set<int>& densities,
              const std::set<Path>& svgs) {
  Problems problems;
  const std::string name = svg.lexically_relative(folder).generic_string();
  const std::string bytes = ReadFile(svg);
  // A copy that has been staged before holds its drawings already, each beside it.
  if (bytes.starts_with("\x89PNG")) {
    if (const std::string problem = DecodePng(bytes); !problem.empty()) {
      problems.push_back(Format("{0}: {1}", name, problem));
    }
    for (const int density : densities) {
      if (!svgs.contains(Texture::DrawingOf(svg.string(), density))) {
        problems.push_back(
            Format("{0}: it holds a drawing already, but none at density {1}", name, density));
      }
    }
    return problems;
  }
  std::string inPlace;
  for (const int density : densities) {
    const Path drawing = Texture::DrawingOf(svg.string(), density);
    if (drawing != svg && svgs.contains(drawing)) {
      problems.push_back(Format("{0}: its drawing at density {1} would take the place of {2}", name,
                                density, drawing.lexically_relative(folder).generic_string()));
      continue;
    }
    std::string png;
    const std::string problem =
        density >= 1 && density <= Texture::kMostDensity
            ? InWorker({"draw-svg", std::to_string(density)}, bytes, "drawing it", &png)
            : "the density is out of range";
    if (!problem.empty()) {
      problems.push_back(Format("{0}: at density {1}: {2}", name, density, problem));
    } else if (drawing == svg) {
      inPlace = std::move(png);
    } else {
      WriteFile(drawing, png);
    }
  }
  if (problems.empty()) WriteFile(svg, inPlace);
  return problems;
}

}  // namespace

Problems DrawSvgFiles(const Path& folder) {
  std::vector<Path> svgFiles = ImagesOf(folder);
  std::erase_if(svgFiles, [](const Path& image) { return image.extension() != ".svg"; });
  const std::set<Path> svgs(svgFiles.begin(), svgFiles.end());
  const std::map<Path, std::set<int>> densities = DensitiesOf(folder, svgFiles);
  return ForEachInParallel(svgFiles.size(), [&](std::size_t i) {
    return Draw(folder, svgFiles[i], densities.at(svgFiles[i]), svgs);
  });
}

Problems CheckImages(const Path& folder) {
  Problems problems;
  for (const Path& image : ImagesOf(folder)) {
    if (image.extension() != ".png") continue;
    if (const std::string problem = DecodePng(ReadFile(image)); !problem.empty()) {
      problems.push_back(
          Format("{0}: {1}", image.lexically_relative(folder).generic_string(), problem));
    }
  }
  return problems;
}

}  // namespace Quarn::Content
