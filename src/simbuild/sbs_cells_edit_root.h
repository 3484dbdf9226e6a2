#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace Zelt::SimBuildSystemV2 {

/// Marks the root of an object whose cells are being edited.
class SBSCellsEditRoot : public Engine::Component {
 public:
  enum class Op { Validate, Sync, Reload };

  /// Set and called by the tools alone.
  static std::function<bool(SBSCellsEditRoot& root, Op op)> Handler;

  /// The template that the edited cells belong to.
  std::string RuntimeTemplatePath;

  static void Describe(Engine::Fields<SBSCellsEditRoot>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
