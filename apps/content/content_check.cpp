#include "content/content_check.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "content/image_check.h"
#include "content/shader_check.h"
#include "engine/base/json.h"
#include "engine/base/scope_guard.h"
#include "engine/content/asset_source.h"
#include "engine/content/content_problems.h"
#include "engine/host/host.h"
#include "engine/modules/module.h"
#include "engine/scene/object_reader.h"
#include "engine/scene/template.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

constexpr std::string_view kBuiltIn = "builtin:";

/// One folder of assets: app/Resources, which content names with "builtin:", or package/.
struct Root {
  Path folder;
  AssetSource& source;
};

class ContentCheck {
 public:
  ContentCheck(const Path& source, const Path& module) : source_(source), module_(module) {}

  Problems Run() {
    Problems problems;
    if (!module_.empty()) LoadModule(problems);

    // The built-in resources and the layers are those of the app that is checked, while it is.
    Host& host = TheHost();
    const Path appFolder = std::exchange(host.appFolder, source_ / "app");
    const AppSettings app = host.app;
    const ScopeGuard restored([&] {
      host.appFolder = appFolder;
      host.app = app;
    });
    FolderSource package(source_ / "package");
    const Root roots[] = {{source_ / "app/Resources", BuiltInResources()},
                          {source_ / "package", package}};
    for (const Root& root : roots) {
      root.source.HoldAll(true);
      root.source.SetShownRoot(root.folder.lexically_relative(source_).generic_string() + "/");
    }
    const ScopeGuard released([&] {
      for (const Root& root : roots) {
        root.source.HoldAll(false);
        root.source.SetShownRoot("");
      }
    });
    {
      ContentProblems noted;
      ContentProblems::Recover([&] { host.app = AppSettings::Load(host.appFolder); });
      ParseSettings(host.StreamingAssetsFolder());
      for (const Root& root : roots) ReadAll(root);
      problems.insert(problems.end(), noted.Lines().begin(), noted.Lines().end());
    }
    for (const auto& [file, name] : shaders_) CheckFragmentShader(file, name, problems);
    for (std::string& line : CheckImages(source_)) {
      // A reader may have told it already, in the same words.
      if (std::ranges::find(problems, line) == problems.end()) problems.push_back(std::move(line));
    }
    return problems;
  }

 private:
  // The module's types register themselves as it is loaded; nothing of it is started.
  void LoadModule(Problems& problems) const {
    try {
      Module::Load(ReadFile(module_));
    } catch (...) {
      problems.push_back(module_.string() + ": " + CaughtError().Message());
    }
  }

  /// The start-up reads these itself, and publishing sets members of some of them.
  static void ParseSettings(const Path& folder) {
    FolderSource settings(folder);
    for (const std::string& path : JsonFilesBelow(folder)) {
      ContentProblems::Recover([&] {
        try {
          AuthoredValue::Parse(settings.Open(path));
        } catch (const Error& error) {
          throw Error(ErrorKind::Content, "app/StreamingAssets/" + error.Message());
        }
      });
    }
  }

  static std::set<std::string> JsonFilesBelow(const Path& folder) {
    std::set<std::string> paths;
    if (!fs::is_directory(folder)) return paths;
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
      if (file.is_regular_file() && file.path().extension() == ".json") {
        paths.insert(file.path().lexically_relative(folder));
      }
    }
    return paths;
  }

  void ReadAll(const Root& root) {
    for (const std::string& path : JsonFilesBelow(root.folder)) {
      const ContentProblems::Reading reading(path, root.source.ShownRoot());
      ContentProblems::Recover([&] { Read(root, path); });
    }
  }

  void Read(const Root& root, const std::string& path) {
    const AssetFile file = root.source.Open(path);
    const AuthoredValue record = AuthoredValue::Parse(file);
    FindShaders(root, path, ParseJson(file.bytes));
    if (!record.IsRecord()) return;  // nothing reads such a file as a whole
    if (record.Find("objects")) {
      ObjectReader::ReadScene(record);
    } else if (record.Find("type")) {
      root.source.Load(path, KindOf<Asset>());
    } else if (IsObject(record)) {
      root.source.Load<Template>(path);
    }
    // Any other record says not what it is, and is read where something refers to it.
  }

  static bool IsObject(const AuthoredValue& record) {
    for (const char* member : {"template", "components", "children", "overrides"}) {
      if (record.Find(member)) return true;
    }
    return false;
  }

  /// The fragment stage of each record of a shader, at the top or in place.
  void FindShaders(const Root& root, const std::string& path, const Json& json) {
    if (json.is_object()) {
      const auto fragment = json.find("fragment");
      if (fragment != json.end() && fragment->is_string()) {
        AddShader(root, path, fragment->get<std::string>());
      }
    }
    if (!json.is_structured()) return;
    for (const Json& member : json) FindShaders(root, path, member);
  }

  void AddShader(const Root& root, const std::string& from, const std::string& reference) {
    const std::string address = ResolveAddress(reference, from);
    const bool builtIn = address.starts_with(kBuiltIn);
    const Path folder = builtIn ? source_ / "app/Resources" : root.folder;
    const std::string inFolder = builtIn ? address.substr(kBuiltIn.size()) : address;
    // One that is not there is told by the reader of the shader.
    if (!StaysInside(inFolder) || !fs::is_regular_file(folder / inFolder)) return;
    shaders_.emplace(folder / inFolder, (folder / inFolder).lexically_relative(source_).string());
  }

  Path source_;
  Path module_;
  std::map<Path, std::string> shaders_;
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
