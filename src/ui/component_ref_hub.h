#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// What the entries of a hub have in common: a key such as "Btn_Confirm".
class KeyedRef {
 public:
  virtual ~KeyedRef() = default;

  virtual const std::string& Key() const { return key; }
  virtual void SetKey(std::string value) { key = std::move(value); }

 protected:
  std::string key;
};

/// Authored as {"key": "Btn_Confirm", "Component": "Panel/Confirm:GButton"}.
class ComponentRef : public KeyedRef {
 public:
  Engine::Ref<Engine::Component> Component;

  static void Describe(Engine::Fields<ComponentRef>& fields);
};

/// An older form of entry, which nothing in the framework reads.
class ComponentRefOld : public KeyedRef {
 public:
  std::string StyleGroupName;
  std::string StyleKey;

  static void Describe(Engine::Fields<ComponentRefOld>& fields);
};

/// Names the components of a template, for its view object to bind.
class ComponentRefHub : public Engine::Component {
 public:
  std::vector<ComponentRef> ComRefs;

  static void Describe(Engine::Fields<ComponentRefHub>& fields);

  /// The component of the first entry with that key; empty if it is no `T`. Without such an entry
  /// it is empty too, after a warning.
  template <class T>
  Engine::Ref<T> Get(const std::string& key) const {
    return Find(key).As<T>();
  }

 private:
  Engine::Ref<Engine::Component> Find(const std::string& key) const;
};

}  // namespace Quarn::GameFramework
