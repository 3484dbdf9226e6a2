#include "engine/package/asset_handle.h"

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
  co_return original->Instantiate(parent, active);
}

void AssetHandle::Release() {
  status_ = LoadStatus::None;
  error_.clear();
  errorKind_ = ErrorKind::General;
  asset_.reset();
  bundles_.clear();
}

}  // namespace Engine
