/*
 * Turns layer names into indices and bit masks and back, by the app's list of layers at the time
 * of the call.
 */
#include "engine/scene/layers.h"

#include <algorithm>

#include "engine/content/authored_value.h"
#include "engine/content/fields.h"
#include "engine/host/host.h"

namespace Engine {

int LayerByName(std::string_view name) {
  const std::vector<std::string>& layers = TheHost().app.layers;
  const auto index = std::ranges::find(layers, name) - layers.begin();
  // A missing name gives the list's size, which fails the test: among 5 layers, 5 is not below 5.
  // Names from the 33rd on give -1 too, as a mask has 32 bits.
  return index < std::min<std::ptrdiff_t>(std::ssize(layers), 32) ? static_cast<int>(index) : -1;
}

int ReadLayer(const AuthoredValue& name) {
  const int layer = LayerByName(name.AsText());
  if (layer < 0) name.Fail("unknown layer \"" + name.AsText() + "\"");
  return layer;
}

void ReadAuthored(const AuthoredValue& from, LayerMask& to) {
  to = {};
  // Layers 0 and 3 give bits of 9; a name listed twice changes nothing.
  for (const AuthoredValue& name : from.Items()) to.bits |= 1U << ReadLayer(name);
}

FieldKind FieldKindOf(std::type_identity<LayerMask> /*mask*/) { return {"list of layer names"}; }

std::string WriteAuthored(LayerMask from) {
  std::vector<std::string> names;
  const std::vector<std::string>& layers = TheHost().app.layers;
  for (int layer = 0; layer < std::min<int>(std::ssize(layers), 32); ++layer) {
    if (from.Contains(layer)) names.push_back(layers[layer]);
  }
  return WriteAuthored(names);
}

}  // namespace Engine
