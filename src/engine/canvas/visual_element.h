#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset.h"

namespace Engine {

/// The text of a style sheet.
using StyleSheet = TextAsset;

/// An element that is styled by class names and style sheets. The engine only keeps them; nothing
/// is drawn.
struct VisualElement {
  std::vector<std::string> classes;
  std::vector<std::shared_ptr<StyleSheet>> styleSheets;
};

}  // namespace Engine
