#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

/// Names a listener so that it can be removed. The default value names none.
enum class ListenerId : std::uint64_t {};

/// Listeners called in the order added. While it is raised they may add, remove, or destroy the
/// event: a removed listener is not called any more, an added one from the next time on.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId Add(Listener listener) {
    const ListenerId id{++lastId_};
    if (listener) entries_.push_back(std::make_shared<Entry>(id, std::move(listener)));
    return id;
  }

  void Remove(ListenerId id) {
    std::erase_if(entries_, [id](const auto& entry) {
      if (entry->id == id) entry->removed = true;
      return entry->id == id;
    });
  }

  void Raise(Args... args) const {
    for (const auto& entry : std::vector(entries_)) {
      if (!entry->removed) entry->listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool removed = false;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  std::uint64_t lastId_ = 0;
};

}  // namespace Engine
