/*
 * Turns an asset file into a template that holds its object tree and the number of objects in it.
 */
#include "engine/scene/template.h"

#include "engine/base/files.h"
#include "engine/scene/object_reader.h"

namespace Engine {
namespace {

int CountObjects(const SceneObject& object) {
  int count = 1;
  for (int child = 0; child < object.ChildCount(); ++child)
    count += CountObjects(object.Child(child));
  return count;
}

}  // namespace

// Counts through root_ because the parameter is already moved from, so root_ must be declared
// before objects_.
Template::Template(std::shared_ptr<SceneObject> root)
    : root_(std::move(root)), objects_(CountObjects(*root_)) {}

std::shared_ptr<Template> Template::FromFile(const AssetFile& file) {
  const std::shared_ptr<SceneObject> root = ObjectReader::ReadObject(AuthoredValue::Parse(file));
  // A root without a name takes the file's: "UI/Button.json" gives "Button".
  if (root->name.empty()) root->name = Path(file.path).stem();
  return std::make_shared<Template>(root);
}

}  // namespace Engine
