#include "engine/package/asset_handle.h"

#include <new>

#include "engine/scene/template.h"
#include "engine/tasks/waits.h"

namespace Engine {

Task<> AssetHandle::Wait(CancellationToken token) {
  co_await WaitUntil([this] { return IsDone(); }, token);
}

Task<Ref<SceneObject>> AssetHandle::Instantiate(Ref<SceneObject> parent, bool active,
                                                CancellationToken token) {
  co_await NextFrame(token);
  const auto original = std::dynamic_pointer_cast<Template>(asset_);
  const bool parentIsGone = !parent && parent != Ref<SceneObject>();
  if (!original || parentIsGone) co_return nullptr;
  try {
    co_return original->Instantiate(parent, active);
  } catch (const std::bad_alloc&) {
    // Content that asks for more than the device has; fetching it again cannot help.
    throw Error(ErrorKind::Content, original->name + ": there is not enough memory to make it");
  }
}

void AssetHandle::Release() {
  status_ = LoadStatus::None;
  error_.clear();
  errorKind_ = ErrorKind::General;
  asset_.reset();
  bundles_.clear();
}

}  // namespace Engine
