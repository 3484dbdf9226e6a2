/*
 * Keeps objects in order, each with its index in items_ as its place_, so that Take finds it
 * without a search. Take leaves a null behind, which keeps the places of the others true; reading
 * by position, moving or taking all closes the gaps and renumbers.
 */
#include "engine/scene/object_list.h"

#include <algorithm>
#include <utility>

#include "engine/base/error.h"
#include "engine/scene/scene_object.h"

namespace Engine {

const std::shared_ptr<SceneObject>& ObjectList::operator[](std::size_t index) const {
  CloseGaps();
  return items_[index];
}

void ObjectList::Add(std::shared_ptr<SceneObject> object) {
  object->place_ = items_.size();
  items_.push_back(std::move(object));
}

std::shared_ptr<SceneObject> ObjectList::Take(const SceneObject& object) {
  std::shared_ptr<SceneObject>& slot = items_.at(object.place_);
  if (slot.get() != &object)
    throw Error(ErrorKind::InvalidOperation, object.name + " is elsewhere");
  std::shared_ptr<SceneObject> taken = std::move(slot);
  ++gaps_;
  // The last slot must hold an object, since back() reads it unchecked, so older gaps just before
  // the one taken go as well.
  while (!items_.empty() && !items_.back()) {
    items_.pop_back();
    --gaps_;
  }
  // With 5 slots and 3 gaps, 3 exceeds the 2 objects left, and the gaps are closed.
  if (gaps_ > size()) CloseGaps();
  return taken;
}

std::vector<std::shared_ptr<SceneObject>> ObjectList::TakeAll() {
  CloseGaps();
  return std::exchange(items_, {});
}

std::size_t ObjectList::IndexOf(const SceneObject& object) const {
  CloseGaps();
  return object.place_;
}

void ObjectList::Move(std::size_t from, std::size_t to) {
  CloseGaps();
  const auto at = [this](std::size_t place) { return items_.begin() + std::ptrdiff_t(place); };
  // In A B C D, moving 0 to 2 rotates the first three into B C A, and moving 2 to 0 makes them C A
  // B.
  if (from < to) {
    std::rotate(at(from), at(from + 1), at(to + 1));
  } else {
    std::rotate(at(to), at(from), at(from + 1));
  }
  Renumber(std::min(from, to), std::max(from, to) + 1);
}

void ObjectList::CloseGaps() const {
  if (gaps_ == 0) return;
  std::erase(items_, nullptr);
  gaps_ = 0;
  Renumber(0, items_.size());
}

void ObjectList::Renumber(std::size_t first, std::size_t last) const {
  for (std::size_t place = first; place < last; ++place) items_[place]->place_ = place;
}

}  // namespace Engine
