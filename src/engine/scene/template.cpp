#include "engine/scene/template.h"

#include "engine/base/files.h"
#include "engine/scene/object_reader.h"

namespace Engine {

std::shared_ptr<Template> Template::FromFile(const AssetFile& file) {
  const std::shared_ptr<SceneObject> root = ObjectReader::ReadObject(AuthoredValue::Parse(file));
  if (root->name.empty()) root->name = Path(file.path).stem();
  return std::make_shared<Template>(root);
}

}  // namespace Engine
