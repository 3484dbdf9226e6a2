#pragma once

#include <memory>
#include <unordered_map>

#include "engine/content/asset.h"

namespace Engine::Gl {

/// The device's counterpart of each asset that has been drawn, for as long as that asset lives.
template <class Source, class Counterpart>
class AssetCache {
 public:
  Counterpart& For(const Source& asset) {
    Entry& entry = entries_[&asset];
    if (entry.source.expired()) {  // new, or at the address of one that is gone
      entry.counterpart = std::make_unique<Counterpart>(asset);
      entry.source = asset.weak_from_this();
    }
    return *entry.counterpart;
  }

  void DropUnused() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.source.expired(); });
  }

 private:
  struct Entry {
    std::weak_ptr<const Asset> source;
    std::unique_ptr<Counterpart> counterpart;
  };

  std::unordered_map<const Source*, Entry> entries_;
};

}  // namespace Engine::Gl
