#include "assets/asset_loader_handle.h"

#include "engine/content/fields.h"

namespace Quarn::GameFramework {

void AssetLoaderHandle::Describe(Engine::Fields<AssetLoaderHandle>& fields) {
  fields.Add("Path", &AssetLoaderHandle::Path);
}
ENGINE_REGISTER_TYPE(AssetLoaderHandle);

}  // namespace Quarn::GameFramework
