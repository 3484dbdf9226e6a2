#pragma once

#include <vector>

#include "engine/render/polyline.h"
#include "engine/tilemap/tilemap.h"

namespace Zelt::SimBuildSystemV2 {

/// What one visual group of an entity part draws with, and the colours that it had when it was
/// added. On sprites and tilemaps a fade and a tint combine. On any other renderer both write the
/// one "_Color" override, so that the later call wins.
class VisualGroupTable {
 public:
  void Add(Engine::Renderer& renderer);

  /// Multiplies the base alphas; next to 0 it switches the renderers off instead.
  void SetAlpha(float alpha);
  /// Multiplies red, green and blue of the base colours. Vector shapes are left as they are.
  void SetTint(float darken);

 private:
  template <class T>
  struct Entry {
    Engine::Ref<T> target;
    Engine::Color base;
  };

  std::vector<Entry<Engine::Renderer>> renderers_;
  std::vector<Entry<Engine::Tilemap>> tilemaps_;
  std::vector<Entry<Engine::Polyline>> shapes_;
};

}  // namespace Zelt::SimBuildSystemV2
