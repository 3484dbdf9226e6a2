#pragma once

#include <cstdint>

#include "engine/render/sorting_layer.h"
#include "engine/scene/component.h"

namespace Engine {

/// What has a place in the drawing order: a renderer or a sorting group. The order goes by layer,
/// then by order, then from far to near, and last from the older component to the newer.
class Sortable : public Component {
 public:
  SortingLayer sortingLayer;
  std::int32_t sortingOrder = 0;

  static void Describe(Fields<Sortable>& fields);

  /// Greater for one that was made later.
  std::uint64_t Serial() const { return serial_; }

 protected:
  Sortable();

 private:
  bool RunsInEditMode() const override { return true; }

  std::uint64_t serial_;
};

}  // namespace Engine
