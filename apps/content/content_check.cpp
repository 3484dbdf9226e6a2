#include "content/content_check.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "content/content_reading.h"
#include "content/image_check.h"
#include "content/shader_check.h"

namespace Quarn::Content {
namespace {

using namespace Engine;

// The content of a staged copy, read with the module's types, its shaders and its PNG files.
Problems CheckStaged(const Path& source, const Path& module) {
  // The module is loaded, and the content read with its types, in the worker alone.
  ContentReading reading = ReadContent(source, module);
  Problems problems = std::move(reading.problems);
  for (const auto& [file, name] : reading.shaders) CheckFragmentShader(file, name, problems);
  for (std::string& line : CheckImages(source)) {
    // A reader may have told it already, in the same words.
    if (std::ranges::find(problems, line) == problems.end()) problems.push_back(std::move(line));
  }
  return problems;
}

}  // namespace

Problems CheckContent(const Path& source, const Path& module) {
  return CheckContent(StagedSource(source), module);
}

Problems CheckContent(const StagedSource& staged, const Path& module) {
  Problems problems = staged.GetProblems();
  if (!staged.HasEveryFile()) return problems;
  // A file that staging refused, such as an SVG file that could not be drawn, is told once: the
  // readers would only add that it is still there as it was, in its own lines or in those of what
  // names it by its address.
  const auto fileOf = [](const std::string& line) { return line.substr(0, line.find(": ")); };
  std::set<std::string> refused;
  std::vector<std::string> named;
  for (const std::string& line : problems) {
    const std::string file = fileOf(line);
    refused.insert(file);
    for (const std::string_view root : {"package/", "app/Resources/"}) {
      if (file.starts_with(root))
        named.push_back(": " + file.substr(root.size()) + ": bad image: ");
    }
  }
  const auto toldAlready = [&](const std::string& line) {
    return refused.contains(fileOf(line)) ||
           std::ranges::any_of(named, [&](const std::string& name) {
             return line.find(name) != std::string::npos;
           });
  };
  for (std::string& line : CheckStaged(staged.Folder(), module)) {
    if (!toldAlready(line)) problems.push_back(std::move(line));
  }
  return problems;
}

}  // namespace Quarn::Content
