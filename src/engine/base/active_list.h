#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/scope_guard.h"

namespace Engine {

/// The things that a system visits each frame, in the order added. An item adds itself when it is
/// enabled and removes itself when it is disabled, also in the middle of a visit.
template <class T>
class ActiveList {
 public:
  void Add(T& item) {
    if (places_.try_emplace(&item, items_.size()).second) items_.push_back(&item);
  }

  void Remove(T& item) {
    const auto place = places_.find(&item);
    if (place == places_.end()) return;
    items_[place->second] = nullptr;
    places_.erase(place);
    CloseGapsIfMany();
  }

  std::size_t Size() const { return places_.size(); }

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
  void CloseGapsIfMany() {
    if (visits_ > 0 || items_.size() <= 2 * places_.size()) return;
    std::erase(items_, nullptr);
    for (std::size_t i = 0; i < items_.size(); ++i) places_[items_[i]] = i;
  }

  std::vector<T*> items_;
  std::unordered_map<T*, std::size_t> places_;
  int visits_ = 0;
};

}  // namespace Engine
