#pragma once

#include <list>
#include <unordered_map>

namespace Zelt::SimBuildSystemV2 {

/// A set that enumerates in the order of insertion, and also erases in constant time.
template <class T>
class OrderedSet {
 public:
  OrderedSet() = default;
  OrderedSet(OrderedSet&&) noexcept = default;
  OrderedSet& operator=(OrderedSet&&) noexcept = default;

  /// One that is there already keeps its place.
  void Insert(const T& item) {
    const auto [place, isNew] = places_.try_emplace(item);
    if (isNew) place->second = items_.insert(items_.end(), item);
  }

  void Erase(const T& item) {
    if (const auto place = places_.extract(item)) items_.erase(place.mapped());
  }

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::list<T> items_;
  std::unordered_map<T, typename std::list<T>::iterator> places_;
};

}  // namespace Zelt::SimBuildSystemV2
