/*
 * Ties a dot's visibility to a provider's count: enabling registers a callback and applies the
 * current count, and disabling unregisters that same callback.
 */
#include "ui/red_dot.h"

#include <utility>

#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

std::shared_ptr<IRedDotProvider> RedDotBridge::Provider;

void RedDotNode::Describe(Fields<RedDotNode>& fields) {
  fields.Add("key", &RedDotNode::key);
  fields.Add("redDotObj", &RedDotNode::redDotObj);
}
ENGINE_REGISTER_TYPE(RedDotNode);

void RedDotNode::OnEnable() {
  const std::shared_ptr<IRedDotProvider> provider = RedDotBridge::Provider;
  if (!provider || key.empty()) return;
  callback_ = std::make_shared<std::function<void(int)>>([self = Ref(this)](int count) {
    if (self) self->OnCountChanged(count);
  });
  registeredKey_ = key;
  registeredWith_ = provider;
  provider->Register(key, callback_);
  // The interface promises no first call on registering, so the current count is fetched here.
  OnCountChanged(provider->GetCount(key));
}

void RedDotNode::OnDisable() {
  // The exchange empties the weak pointer, so disabling after an enable that returned early
  // unregisters nothing.
  const std::shared_ptr<IRedDotProvider> provider = std::exchange(registeredWith_, {}).lock();
  if (provider) provider->Unregister(registeredKey_, std::exchange(callback_, nullptr));
}

void RedDotNode::OnCountChanged(int count) const {
  if (redDotObj) redDotObj->SetActive(count > 0);
}

}  // namespace Quarn::GameFramework
