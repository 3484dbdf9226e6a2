#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;

/// The children of an object, or the roots of a scene, in their order. Taking one out leaves a gap
/// that is closed when the list is next read by position, or once the gaps outnumber the objects.
/// So taking out many, one at a time as their destruction does, costs time linear in the list
/// rather than a shift of all that follow each of them. It is not to be changed while it is walked.
class ObjectList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::shared_ptr<SceneObject>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    Iterator() = default;
    Iterator(const std::vector<value_type>* items, std::size_t place)
        : items_(items), place_(place) {
      SkipGaps();
    }

    reference operator*() const { return (*items_)[place_]; }
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      ++place_;
      SkipGaps();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return place_ == other.place_; }

   private:
    void SkipGaps() {
      while (place_ < items_->size() && !(*items_)[place_]) ++place_;
    }

    const std::vector<value_type>* items_ = nullptr;
    std::size_t place_ = 0;
  };

  Iterator begin() const { return {&items_, 0}; }
  Iterator end() const { return {&items_, items_.size()}; }
  std::size_t size() const { return items_.size() - gaps_; }
  bool empty() const { return size() == 0; }
  const std::shared_ptr<SceneObject>& operator[](std::size_t index) const;
  SceneObject& back() const { return *items_.back(); }

  /// At the end.
  void Add(std::shared_ptr<SceneObject> object);
  /// Out of the list, which must hold it.
  std::shared_ptr<SceneObject> Take(const SceneObject& object);
  /// All of them, in order, leaving the list empty.
  std::vector<std::shared_ptr<SceneObject>> TakeAll();
  std::size_t IndexOf(const SceneObject& object) const;
  /// Moves the one at `from` to `to`, and those between by one place.
  void Move(std::size_t from, std::size_t to);

 private:
  void CloseGaps() const;
  void Renumber(std::size_t first, std::size_t last) const;

  // Gaps are null, and never the last.
  mutable std::vector<std::shared_ptr<SceneObject>> items_;
  mutable std::size_t gaps_ = 0;
};

}  // namespace Engine
