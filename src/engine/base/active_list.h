#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/scope_guard.h"

namespace Engine {

/// The things that a system visits each frame, in the order added. An item adds itself when it is
/// enabled and removes itself when it is disabled, also in the middle of a visit.
template <class T>
class ActiveList {
 public:
  void Add(T& item) {
    if (SlotOf(&item).item) return;
    GrowIfFull();
    SlotOf(&item) = {&item, items_.size()};
    ++size_;
    items_.push_back(&item);
  }

  void Remove(T& item) {
    if (size_ == 0) return;  // without touching a table that may have grown large and gone cold
    Slot& slot = SlotOf(&item);
    if (!slot.item) return;
    items_[slot.place] = nullptr;
    Vacate(slot);
    --size_;
    CloseGapsIfMany();
  }

  std::size_t Size() const { return size_; }

  /// Skips what is removed meanwhile; what is added meanwhile waits for the next visit.
  template <class Visit>
  void ForEach(Visit&& visit) {
    CloseGapsIfMany();
    ++visits_;
    const ScopeGuard done([this] { --visits_; });
    for (std::size_t i = 0, count = items_.size(); i < count; ++i) {
      if (items_[i]) visit(*items_[i]);
    }
  }

 private:
  /// Where an item is in `items_`, in a table that is open-addressed so that adding and removing
  /// allocate nothing.
  struct Slot {
    T* item = nullptr;
    std::size_t place = 0;
  };

  std::size_t Home(const T* item) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(item) * 0x9E3779B97F4A7C15U;
    return static_cast<std::size_t>(bits >> 32) & (slots_.size() - 1);
  }

  /// The item's slot, or the empty one where it would go.
  Slot& SlotOf(const T* item) {
    if (slots_.empty()) slots_.resize(8);
    std::size_t i = Home(item);
    while (slots_[i].item && slots_[i].item != item) i = (i + 1) & (slots_.size() - 1);
    return slots_[i];
  }

  /// Empties the slot, and moves up those after it that would no longer be found.
  void Vacate(Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = &slot - slots_.data();
    for (std::size_t i = (hole + 1) & mask; slots_[i].item; i = (i + 1) & mask) {
      if (((i - Home(slots_[i].item)) & mask) >= ((i - hole) & mask)) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = {};
  }

  void GrowIfFull() {
    if (2 * (size_ + 1) <= slots_.size()) return;
    std::vector<Slot> old(std::bit_ceil(4 * (size_ + 1)));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.item) SlotOf(slot.item) = slot;
    }
  }

  void CloseGapsIfMany() {
    if (visits_ > 0 || items_.size() <= 2 * size_) return;
    std::erase(items_, nullptr);
    for (std::size_t i = 0; i < items_.size(); ++i) SlotOf(items_[i]).place = i;
  }

  std::vector<T*> items_;
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  int visits_ = 0;
};

}  // namespace Engine
