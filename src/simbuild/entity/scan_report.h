#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/format.h"
#include "engine/scene/scene_object.h"

namespace Zelt::SimBuildSystemV2 {

/// The findings of an authoring scan, which name objects by their paths from the scanned root.
class ScanReport {
 public:
  explicit ScanReport(const Engine::SceneObject& root) : root_(root) {}

  /// Begins with the root's name; for an object outside the root, with the top of its hierarchy.
  std::string PathOf(const Engine::Ref<Engine::SceneObject>& node) const;

  /// A component among the arguments stands for the path of its object.
  template <class... Args>
  void Add(std::string_view pattern, const Args&... args) {
    messages_.push_back(Engine::Format(pattern, Shown(args)...));
  }

  std::vector<std::string> Take() { return std::move(messages_); }

 private:
  template <class T>
  Engine::FormatArg Shown(const T& value) const {
    if constexpr (std::derived_from<T, Engine::Component>) {
      return PathOf(value.Owner());
    } else {
      return value;
    }
  }

  const Engine::SceneObject& root_;
  std::vector<std::string> messages_;
};

}  // namespace Zelt::SimBuildSystemV2
