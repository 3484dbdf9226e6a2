/*
 * Converts between the names of sorting layers and their distance from "Default" in the app's
 * list. Both directions read the list anew at each call, so an id means the same layer only while
 * the list keeps its order.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>
#include <optional>

#include "engine/content/authored_value.h"
#include "engine/content/fields.h"
#include "engine/host/host.h"

namespace Engine {
namespace {

std::optional<int> PlaceOf(std::string_view name) {
  const std::vector<std::string>& names = TheHost().app.sortingLayers;
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

// Without a "Default" in the list, places are counted from its first entry.
int PlaceOfDefault() { return PlaceOf("Default").value_or(0); }

}  // namespace

SortingLayer SortingLayer::Named(std::string_view name) {
  const std::optional<int> place = PlaceOf(name);
  // With Back, Default and Front in the list, Back is -1 and Front is 2 - 1 = 1.
  return {place ? *place - PlaceOfDefault() : 0};
}

std::string SortingLayer::Name() const {
  const std::vector<std::string>& names = TheHost().app.sortingLayers;
  const std::ptrdiff_t place = static_cast<std::ptrdiff_t>(id) + PlaceOfDefault();
  return place >= 0 && place < std::ssize(names) ? names[place] : "";
}

void ReadAuthored(const AuthoredValue& from, SortingLayer& to) {
  // Checked first, because Named would quietly turn an unknown name into 0.
  if (!PlaceOf(from.AsText())) from.Fail("unknown sorting layer \"" + from.AsText() + "\"");
  to = SortingLayer::Named(from.AsText());
}

FieldKind FieldKindOf(std::type_identity<SortingLayer> /*layer*/) {
  return {"name of a sorting layer"};
}

std::string WriteAuthored(SortingLayer from) { return WriteAuthored(from.Name()); }

}  // namespace Engine
