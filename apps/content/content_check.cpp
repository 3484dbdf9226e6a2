#include "content/content_check.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "content/content_reading.h"
#include "content/image_check.h"
#include "content/shader_check.h"

namespace Quarn::Content {
namespace {

using namespace Engine;

class ContentCheck {
 public:
  ContentCheck(const Path& source, const Path& module) : source_(source), module_(module) {}

  Problems Run() {
    // The module is loaded, and the content read with its types, in the worker alone.
    ContentReading reading = ReadContent(source_, module_);
    Problems problems = std::move(reading.problems);
    for (const auto& [file, name] : reading.shaders) CheckFragmentShader(file, name, problems);
    for (std::string& line : CheckImages(source_)) {
      // A reader may have told it already, in the same words.
      if (std::ranges::find(problems, line) == problems.end()) problems.push_back(std::move(line));
    }
    return problems;
  }

 private:
  Path source_;
  Path module_;
};

}  // namespace

Problems CheckContent(const Path& source, const Path& module) {
  return CheckContent(StagedSource(source), module);
}

Problems CheckContent(const StagedSource& staged, const Path& module) {
  Problems problems = staged.GetProblems();
  if (!staged.HasEveryFile()) return problems;
  std::ranges::move(ContentCheck(staged.Folder(), module).Run(), std::back_inserter(problems));
  return problems;
}

}  // namespace Quarn::Content
