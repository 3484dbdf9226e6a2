#pragma once

#include "engine/canvas/graphic.h"

namespace Quarn::GameFramework {

/// Draws nothing, and only catches the pointer.
class EmptyGraphic : public Engine::Graphic {
 private:
  void PopulateMesh(Engine::CanvasMesh& mesh) override;
};

}  // namespace Quarn::GameFramework
