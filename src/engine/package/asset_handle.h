#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/base/error.h"
#include "engine/base/ref.h"
#include "engine/content/asset.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace Engine {

class Bundle;
class SceneObject;

enum class LoadStatus { None, Processing, Succeed, Failed };
ENGINE_ENUM_NAMES(LoadStatus, None, Processing, Succeed, Failed);

/// One load from a resource package. It holds the asset and its bundles until it is released.
class AssetHandle : public std::enable_shared_from_this<AssetHandle> {
 public:
  /// False once it is released.
  bool IsValid() const { return status_ != LoadStatus::None; }
  bool IsDone() const { return status_ != LoadStatus::Processing; }
  LoadStatus Status() const { return status_; }
  const std::string& LastError() const { return error_; }
  /// Of `LastError`, so that whoever reports it can tell content that is wrong from a network
  /// that failed. `General` while there is none.
  ErrorKind LastErrorKind() const { return errorKind_; }
  /// Null unless the load has succeeded.
  const std::shared_ptr<Asset>& LoadedAsset() const { return asset_; }

  /// Ends when it is done, whatever the outcome, or released.
  Task<> Wait(CancellationToken token = {});

  /// In the next frame, a copy of the loaded template under `parent` or at the root of the active
  /// scene. Empty when it holds no template, or `parent` has been destroyed.
  Task<Ref<SceneObject>> Instantiate(Ref<SceneObject> parent, bool active,
                                     CancellationToken token = {});

  void Release();

 private:
  friend class ResourcePackage;

  LoadStatus status_ = LoadStatus::Processing;
  std::string error_;
  ErrorKind errorKind_ = ErrorKind::General;
  std::shared_ptr<Asset> asset_;
  std::vector<std::shared_ptr<Bundle>> bundles_;
};

}  // namespace Engine
