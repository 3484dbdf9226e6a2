#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Keeps a count under each key. The hot-update code implements it.
class IRedDotProvider {
 public:
  /// Takes the new count. The pointer is what identifies it.
  using Callback = std::shared_ptr<const std::function<void(int count)>>;

  virtual ~IRedDotProvider() = default;

  virtual int GetCount(const std::string& key) = 0;
  virtual void Register(const std::string& key, const Callback& callback) = 0;
  virtual void Unregister(const std::string& key, const Callback& callback) = 0;
};

class RedDotBridge {
 public:
  /// Null until the hot-update code sets it.
  static std::shared_ptr<IRedDotProvider> Provider;
};

/// Shows its dot while the count under `key` is above zero. It subscribes when it is enabled, so
/// the provider must be there by then.
class RedDotNode : public Engine::Component {
 public:
  std::string key;
  Engine::Ref<Engine::SceneObject> redDotObj;

  static void Describe(Engine::Fields<RedDotNode>& fields);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnCountChanged(int count) const;

  IRedDotProvider::Callback callback_;
  /// Where the callback is registered; `key` and the provider may have changed since.
  std::string registeredKey_;
  std::weak_ptr<IRedDotProvider> registeredWith_;
};

}  // namespace Quarn::GameFramework
