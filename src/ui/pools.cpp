/*
 * Switches the template off at once, and parks recycled instances, also switched off, under
 * `Root`.
 */
#include "ui/pools.h"

namespace Quarn::GameFramework {

using namespace Engine;

ObjectPool::ObjectPool(const Ref<SceneObject>& templateObject) : template_(templateObject) {
  template_->SetActive(false);
  // A template without a parent leaves `Root` null, and `RootName` then empty.
  if (const Ref<SceneObject> parent = template_->Parent()) Root = parent->GetTransform();
}

void ObjectPool::PutBack(SceneObject& instance) const {
  instance.SetActive(false);
  instance.SetParent(ObjectOf(Root));
}

Ref<SceneObject> ObjectPool::ObjectOf(const Ref<Transform>& transform) {
  return transform ? &transform->Owner() : nullptr;
}

}  // namespace Quarn::GameFramework
