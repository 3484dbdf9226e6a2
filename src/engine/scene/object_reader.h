#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/authored_value.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// A member of a record that the reader takes itself, rather than as a field of a type.
struct ReaderMember {
  std::string_view name;
  std::string_view kind;
  /// As Markdown.
  std::string_view byDefault;
  std::string_view meaning;
};

/// Builds objects, outside every scene, from JSON. A template is one object, and a scene is
/// {"objects": [...]}. Every member of an object may be left out:
///
///     {"name": "Ok", "active": true, "layer": "UI",
///      "position": [0, 1], "rotation": [0, 0, 90], "scale": [2, 2],
///      "template": "UI/Button",
///      "overrides": {"Caption:Label": {"text": "OK"}, "Badge": {"active": false}},
///      "components": [{"type": "RedDotNode", "enabled": true, "redDotObj": "Badge"}],
///      "children": [...]}
///
/// With "template" it starts as a copy of that template. Each of "overrides" changes one of the
/// copy's components or objects. A child without a "layer" or a "template" is on its parent's.
///
/// A reference is a path of names from the object that it is written on: "Panel/Ok", "." for that
/// object, ".." for its parent, and a leading "/" for the template's root or the top of the scene.
/// It means the first fitting component there, unless ":Type" follows to name one.
class ObjectReader {
 public:
  static std::shared_ptr<SceneObject> ReadObject(const AuthoredValue& record);
  /// Answers an object whose children are the scene's roots.
  static std::shared_ptr<SceneObject> ReadScene(const AuthoredValue& record);
  /// The object or component that a reference means, among those that `accepts`; else null.
  static Object* Resolve(SceneObject& from, const std::string& reference, bool (*accepts)(Object&));

  /// The members of an object's record that are not fields of its transform.
  static std::span<const ReaderMember> ObjectMembers();
  /// The members of a component's record that are not fields of its type.
  static std::span<const ReaderMember> ComponentMembers();

 private:
  /// A component whose fields wait until every object that they might refer to exists.
  struct Unfilled {
    Component& component;
    AuthoredValue record;
  };

  std::shared_ptr<SceneObject> Build(const AuthoredValue& record, int parentLayer);
  void Apply(SceneObject& object, const AuthoredValue& record);
  void Override(SceneObject& object, const std::string& target, const AuthoredValue& record);
  void AddChildren(SceneObject& parent, const AuthoredValue& records);
  void FillComponents();
  bool IsSceneTop(const Object* object) const;

  /// Holds a scene's roots only while they are read: a path may cross it, but not end at it.
  const SceneObject* sceneTop_ = nullptr;
  std::vector<Unfilled> unfilled_;
};

}  // namespace Engine
