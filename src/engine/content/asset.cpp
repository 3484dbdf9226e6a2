/*
 * Makes a text asset from a file's bytes, which stay unparsed.
 */
#include "engine/content/asset.h"

namespace Engine {

std::shared_ptr<TextAsset> TextAsset::FromFile(const AssetFile& file) {
  auto asset = std::make_shared<TextAsset>();
  asset->bytes = file.bytes;
  return asset;
}

}  // namespace Engine
