#include "content/content_check.h"

#include <utility>

#include "content/content_reading.h"
#include "content/image_check.h"
#include "content/shader_check.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

class ContentCheck {
 public:
  ContentCheck(const Path& source, const Path& module) : source_(source), module_(module) {}

  Problems Run() {
    Problems problems;
    for (const char* folder : {"app", "package"}) {
      if (!fs::is_directory(source_ / folder)) {
        problems.push_back("there is no folder " + (source_ / folder).string());
      }
    }
    if (!problems.empty()) return problems;
    // The module is loaded, and the content read with its types, in the worker alone.
    ContentReading reading = ReadContent(source_, module_);
    problems = std::move(reading.problems);
    for (const auto& [file, name] : reading.shaders) CheckFragmentShader(file, name, problems);
    for (std::string& line : CheckImages(source_)) problems.push_back(std::move(line));
    return problems;
  }

 private:
  Path source_;
  Path module_;
};

}  // namespace

Problems CheckContent(const Path& source, const Path& module) {
  return ContentCheck(source, module).Run();
}

}  // namespace Quarn::Content
