/*
 * Numbers sortable components as they are made, from one counter that starts at 1, to settle ties
 * in drawing order.
 */
#include "engine/render/sortable.h"

#include "engine/content/fields.h"

namespace Engine {
namespace {

std::uint64_t lastSerial = 0;

}  // namespace

Sortable::Sortable() : serial_(++lastSerial) {}

void Sortable::Describe(Fields<Sortable>& fields) {
  fields.Add("sortingLayer", &Sortable::sortingLayer);
  fields.Add("sortingOrder", &Sortable::sortingOrder);
}

}  // namespace Engine
