#include "engine/modules/metadata.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/animation/tween.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/base/type_name.h"
#include "engine/behavior/behavior_agent.h"
#include "engine/canvas/scroll/recycling_grid.h"
#include "engine/canvas/scroll/recycling_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/tasks/cancellation.h"

namespace Engine::Metadata {
namespace {

constexpr std::string_view kHeading = "library ";

using TypeList = std::vector<const std::type_info*>;

template <class... Ts>
TypeList ListOf() {
  return {&typeid(Ts)...};
}

std::map<std::string, TypeList>& Libraries() {
  static std::map<std::string, TypeList> libraries = {
      {"Engine.Base", ListOf<Error, Object>()},
      {"Engine.Behavior", ListOf<ActionNode, BehaviorAgent, Blackboard, CompositeNode>()},
      {"Engine.Core", ListOf<Asset, Component, Scene, SceneObject, Template, Transform>()},
      {"Engine.Properties", ListOf<Field, FieldList>()},
      {"Engine.ScrollList", ListOf<RecyclingGrid, RecyclingList, ScrollView>()},
      {"Engine.Serialization", ListOf<AuthoredValue, TypeInfo>()},
      {"Engine.Tasks", ListOf<CancellationSource, CancellationToken, Task<>>()},
      {"Engine.Tweening", ListOf<Tween, TweenOptions>()},
      // The engine has no types of its own for these.
      {"Engine.Collections", {}},
      {"Engine.Dialogue", {}},
      {"Engine.Json", {}},
      {"Engine.Logging", {}},
      {"Engine.ProtocolBuffers", {}},
      {"Engine.Yaml", {}},
  };
  return libraries;
}

std::set<std::string> supplemented;

}  // namespace

void DeclareLibrary(const std::string& name, const TypeList& types) { Libraries()[name] = types; }

std::string BlobOf(const std::string& library) {
  const auto found = Libraries().find(library);
  if (found == Libraries().end()) {
    throw Error(ErrorKind::MissingKey, "there is no built-in library " + library);
  }
  std::string blob = std::string(kHeading) + library + "\n";
  for (const std::type_info* type : found->second) blob += SimpleTypeName(*type) + "\n";
  return blob;
}

MetadataResult Supplement(std::string_view blob) {
  if (!blob.starts_with(kHeading)) return MetadataResult::BadBlob;
  const std::vector<std::string> lines = SplitLines(blob);
  const auto library = Libraries().find(lines.front().substr(kHeading.size()));
  if (library == Libraries().end()) return MetadataResult::UnknownLibrary;
  if (supplemented.contains(library->first)) return MetadataResult::Present;

  const auto isListed = [&lines](const std::type_info* type) {
    return std::ranges::find(lines, SimpleTypeName(*type)) != lines.end();
  };
  if (!std::ranges::all_of(library->second, isListed)) return MetadataResult::TypesMissing;
  supplemented.insert(library->first);
  return MetadataResult::Ok;
}

}  // namespace Engine::Metadata
