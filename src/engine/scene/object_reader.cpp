#include "engine/scene/object_reader.h"

#include <array>
#include <new>

#include "engine/base/scope_guard.h"
#include "engine/base/text.h"
#include "engine/scene/layers.h"
#include "engine/scene/template.h"

namespace Engine {
namespace {

// Counted across files, since a template is read in the middle of the one that uses it.
constexpr int kMaxDepth = 200;
int depth = 0;

constexpr auto kObjectMembers = std::to_array<ReaderMember>({
    {"name", "text", "`\"\"`", "What paths and searches find it by."},
    {"active", "true or false", "`true`",
     "Whether it is active; it and all below it are inactive when it or one above it is not."},
    {"layer", "name of a layer", "its template's, else its parent's, else `\"Default\"`",
     "One of the app's layers."},
    {"template", "`Template` asset", "`null`",
     "A template that it starts as a copy of, which the other members then change."},
    {"overrides", "record of records", "`{}`",
     "Changes to the objects and components of the copy of its template, each under a path from "
     "it, as in `\"Caption:Label\"`. That of a component has no \"type\", and that of an object no "
     "\"template\"."},
    {"components", "list of records", "`[]`",
     "Its components, each with the \"type\" of a component and the fields of that type."},
    {"children", "list of records", "`[]`",
     "The objects below it, in order, each one such record."},
});

constexpr auto kComponentMembers = std::to_array<ReaderMember>({
    {"type", "name of a component type", "none: it must be given", "What the component is."},
    {"enabled", "true or false", "`true`",
     "Whether it is enabled; a disabled one gets no per-frame steps."},
});

template <std::size_t N>
constexpr std::array<std::string_view, N> NamesOf(const std::array<ReaderMember, N>& members) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = members[i].name;
  return names;
}

constexpr auto kObjectMemberNames = NamesOf(kObjectMembers);
constexpr auto kComponentMemberNames = NamesOf(kComponentMembers);

void RefuseInOverride(const AuthoredValue& record, const std::string& member) {
  if (record.Find(member)) record.Fail("an override cannot have a \"" + member + "\"");
}

}  // namespace

std::shared_ptr<SceneObject> ObjectReader::ReadObject(const AuthoredValue& record) {
  try {
    ObjectReader reader;
    std::shared_ptr<SceneObject> root = reader.Build(record, 0);
    reader.FillComponents();
    return root;
  } catch (const std::bad_alloc&) {
    record.FailForMemory();  // outside any field, which names itself
  }
}

std::shared_ptr<SceneObject> ObjectReader::ReadScene(const AuthoredValue& record) {
  record.AllowOnly({"objects"});
  try {
    ObjectReader reader;
    std::shared_ptr<SceneObject> holder = SceneObject::CreateDetached("");
    reader.sceneTop_ = holder.get();
    if (const auto objects = record.Find("objects")) reader.AddChildren(*holder, *objects);
    reader.FillComponents();
    return holder;
  } catch (const std::bad_alloc&) {
    record.FailForMemory();
  }
}

std::shared_ptr<SceneObject> ObjectReader::Build(const AuthoredValue& record, int parentLayer) {
  const std::optional<AuthoredValue> address = record.Find("template");
  const auto source = address ? ReadAs<std::shared_ptr<Template>>(*address) : nullptr;
  const auto object = source ? source->Root().CloneDetached() : SceneObject::CreateDetached("");
  if (!source) object->layer = parentLayer;
  Apply(*object, record);
  return object;
}

void ObjectReader::Apply(SceneObject& object, const AuthoredValue& record) {
  if (depth == kMaxDepth) record.Fail("nested too deeply");
  ++depth;
  const ScopeGuard leave([] { --depth; });

  FieldsOf<Transform>().Read(object.transform_, record, kObjectMemberNames);
  object.transform_->OnLoaded();
  if (const auto name = record.Find("name")) object.name = name->AsText();
  if (const auto active = record.Find("active")) object.activeSelf_ = active->AsBool();
  if (const auto layer = record.Find("layer")) object.layer = ReadLayer(*layer);

  if (const auto overrides = record.Find("overrides")) {
    for (const auto& [target, change] : overrides->Members()) Override(object, target, change);
  }
  if (const auto components = record.Find("components")) {
    for (const AuthoredValue& component : components->Items()) {
      const TypeInfo& type = Types::NamedBy(component);
      component.Blame([&] { unfilled_.push_back({object.AddComponent(type), component}); });
    }
  }
  if (const auto children = record.Find("children")) AddChildren(object, *children);
}

void ObjectReader::Override(SceneObject& object, const std::string& target,
                            const AuthoredValue& record) {
  Object* found = Resolve(object, target, [](Object& /*any*/) { return true; });
  if (!found) record.Fail("there is nothing at \"" + target + "\"");
  if (auto* component = dynamic_cast<Component*>(found)) {
    RefuseInOverride(record, "type");
    unfilled_.push_back({*component, record});
  } else {
    RefuseInOverride(record, "template");
    Apply(static_cast<SceneObject&>(*found), record);
  }
}

void ObjectReader::AddChildren(SceneObject& parent, const AuthoredValue& records) {
  for (const AuthoredValue& record : records.Items()) {
    SceneObject::Attach(Build(record, parent.layer), &parent, nullptr);
  }
}

void ObjectReader::FillComponents() {
  for (const auto& [component, record] : unfilled_) {
    const AuthoredValue withReferences = record.WithResolver(
        [this, &owner = component.Owner()](const std::string& reference, bool (*accepts)(Object&)) {
          Object* found = Resolve(owner, reference, accepts);
          return IsSceneTop(found) ? nullptr : found;
        });
    component.type_->fields().Read(dynamic_cast<void*>(&component), withReferences,
                                   kComponentMemberNames);
    if (const auto enabled = record.Find("enabled")) component.enabled_ = enabled->AsBool();
  }
  for (const auto& [component, record] : unfilled_) record.Blame([&] { component.OnLoaded(); });
}

std::span<const ReaderMember> ObjectReader::ObjectMembers() { return kObjectMembers; }

std::span<const ReaderMember> ObjectReader::ComponentMembers() { return kComponentMembers; }

bool ObjectReader::IsSceneTop(const Object* object) const {
  return sceneTop_ && (object == sceneTop_ || object == sceneTop_->transform_);
}

Object* ObjectReader::Resolve(SceneObject& from, const std::string& reference,
                              bool (*accepts)(Object&)) {
  const std::vector<std::string> pathAndType = Split(reference, ':');
  Ref<SceneObject> object = reference.starts_with('/') ? from.Root() : from;
  for (const std::string& step : Split(pathAndType.front(), '/')) {
    if (!object || step.empty() || step == ".") continue;
    object = step == ".." ? object->Parent() : object->Find(step);
  }
  if (!object) return nullptr;

  const bool typeIsNamed = pathAndType.size() > 1;
  if (!typeIsNamed && accepts(*object)) return object.Get();
  for (const auto& component : object->components_) {
    if (typeIsNamed && component->type_->Name() != pathAndType.back()) continue;
    if (accepts(*component)) return component.get();
  }
  return nullptr;
}

}  // namespace Engine
