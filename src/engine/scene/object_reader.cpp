/*
 * Builds a tree of scene objects from an authored record, in two stages. Build makes each object,
 * bare or as a copy of its template, and Apply sets its members, applies its overrides and goes on
 * to its children through AddChildren, which calls Build again. Added components are created on
 * the way but merely listed in unfilled_; FillComponents reads their fields at the end, when the
 * whole tree stands and references can be resolved. Recover is put around separate members,
 * children and components, so that a mistake in one leaves the rest to be read.
 */
#include "engine/scene/object_reader.h"

#include <array>
#include <new>

#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"
#include "engine/content/content_problems.h"
#include "engine/scene/layers.h"
#include "engine/scene/template.h"

namespace Engine {
namespace {

// Counted across files, since a template is read in the middle of the one that uses it.
constexpr int kMaxDepth = 200;
int depth = 0;

// The names go to the reading of fields through NamesOf, and the whole rows to callers of
// ObjectMembers, so a member that Apply looks up belongs here too.
constexpr auto kObjectMembers = std::to_array<ReaderMember>({
    {"name", "text", "its template's, else `\"\"`", "What paths and searches find it by."},
    {"active", "true or false", "its template's, else `true`",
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

/// How mistakes name an object: by the path of names from the root of its file.
std::string PlaceBelow(const std::string& place, const std::string& path) {
  // "Menu" and "Caption" give "Menu/Caption"; an empty path or "." means the object at `place`
  // itself.
  if (path.empty() || path == ".") return place;
  return place.empty() ? path : place + "/" + path;
}

void RefuseInOverride(const AuthoredValue& record, const std::string& member) {
  if (record.Find(member)) record.Fail("an override cannot have a \"" + member + "\"");
}

}  // namespace

std::shared_ptr<SceneObject> ObjectReader::ReadObject(const AuthoredValue& record) {
  try {
    ObjectReader reader;
    // The index of -1 marks the root of a file, which has no number among siblings to be named by.
    std::shared_ptr<SceneObject> root = reader.Build(record, 0, "", -1);
    reader.FillComponents();
    // Its mistake is told once: what names it gets a root alone, and makes no more of them.
    if (reader.tooMany_) return SceneObject::CreateDetached(root->name);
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
    // The holder stands for the scene and is no object of the file: it is not counted, and
    // references that lead to it find nothing.
    reader.sceneTop_ = holder.get();
    if (const auto objects = record.Find("objects")) reader.AddChildren(*holder, "", *objects);
    reader.FillComponents();
    return holder;
  } catch (const std::bad_alloc&) {
    record.FailForMemory();
  }
}

std::shared_ptr<SceneObject> ObjectReader::Build(const AuthoredValue& record, int parentLayer,
                                                 const std::string& parentPlace, int index) {
  std::shared_ptr<Template> source;
  if (const std::optional<AuthoredValue> address = record.Find("template")) {
    ContentProblems::Recover([&] {
      const auto found = ReadAs<std::shared_ptr<Template>>(*address);
      // Counted before `source` is set, so a template that would pass the limit is not cloned. The
      // Count below then throws and ends this object, whereas a template that merely failed to
      // load leaves a bare object to be built.
      Count(*address, found->ObjectCount(), "\"" + address->AsText() + "\"");
      source = found;
      templates_.push_back(found);
    });
  }
  if (!source) Count(record, 1, "");
  const auto object = source ? source->Root().CloneDetached() : SceneObject::CreateDetached("");
  // A copy keeps its template's layer; either may still be replaced by the record's own in Apply.
  if (!source) object->layer = parentLayer;

  const std::optional<AuthoredValue> name = record.Find("name");
  // A name that is not text is passed over here, since Apply reads it again and fails on it there.
  std::string own = name && name->IsText() ? name->AsText() : object->name;
  if (own.empty()) {
    // This serves in messages alone and is not given to the object: an unnamed root in "tree.json"
    // is called "tree", and an unnamed third child "[2]".
    own = index < 0 ? Path(record.FilePath()).stem().string() : Format("[{0}]", index);
  }
  Apply(*object, record, PlaceBelow(parentPlace, own));
  return object;
}

void ObjectReader::Apply(SceneObject& object, const AuthoredValue& authored,
                         const std::string& place) {
  const AuthoredValue record = authored.At(place);
  if (depth == kMaxDepth) record.Fail("nested too deeply");
  ++depth;
  // The count outlives this reader, so it must come down again when an error leaves the method
  // too.
  const ScopeGuard leave([] { --depth; });

  // The transform's fields stand in the object's own record, so the names of the object's members
  // are passed along with them.
  FieldsOf<Transform>().Read(object.transform_, record, kObjectMemberNames);
  object.transform_->OnLoaded();
  ContentProblems::Recover([&] {
    if (const auto name = record.Find("name")) object.name = name->AsText();
  });
  ContentProblems::Recover([&] {
    if (const auto active = record.Find("active")) object.activeSelf_ = active->AsBool();
  });
  ContentProblems::Recover([&] {
    if (const auto layer = record.Find("layer")) object.layer = ReadLayer(*layer);
  });

  // Overrides come before this record's own components and children are added, so their paths are
  // resolved among the parts that the copy brought with it.
  if (const auto overrides = record.Find("overrides")) {
    ContentProblems::Recover([&] {
      for (const auto& [target, change] : overrides->Members()) {
        ContentProblems::Recover([&] { Override(object, place, target, change); });
      }
    });
  }
  if (const auto components = record.Find("components")) {
    ContentProblems::Recover([&] {
      for (int index = 0; const AuthoredValue& authoredComponent : components->Items()) {
        const AuthoredValue component =
            authoredComponent.At(place, Format("components[{0}]", index++));
        ContentProblems::Recover([&] {
          const TypeInfo& type = Types::NamedBy(component);
          component.Blame([&] {
            // Listed under its type's name, which is known only now; until then mistakes are
            // placed by the index in the list.
            unfilled_.push_back(
                {object.AddComponent(type), authoredComponent.At(place, type.Name())});
          });
        });
      }
    });
  }
  if (const auto children = record.Find("children")) AddChildren(object, place, *children);
}

void ObjectReader::Override(SceneObject& object, const std::string& place,
                            const std::string& target, const AuthoredValue& record) {
  Object* found = Resolve(object, target, [](Object& /*any*/) { return true; });
  if (!found) record.Fail("there is nothing at \"" + target + "\"");
  // Without a colon, find gives npos and the whole target is the path. Below "Menu",
  // "Caption:Label" gives "Menu/Caption", and ":Label" gives "Menu".
  const std::string targetPlace = PlaceBelow(place, target.substr(0, target.find(':')));
  if (auto* component = dynamic_cast<Component*>(found)) {
    const AuthoredValue change = record.At(targetPlace, component->type_->Name());
    RefuseInOverride(change, "type");
    unfilled_.push_back({*component, change});
  } else {
    RefuseInOverride(record, "template");
    // Back through Apply, so an override may add children and components or hold overrides of its
    // own, and counts towards the depth.
    Apply(static_cast<SceneObject&>(*found), record, targetPlace);
  }
}

void ObjectReader::AddChildren(SceneObject& parent, const std::string& place,
                               const AuthoredValue& records) {
  ContentProblems::Recover([&] {
    for (int index = 0; const AuthoredValue& record : records.Items()) {
      ContentProblems::Recover([&] {
        // Build finishes the child with all below it before it is attached, so until then a path
        // cannot climb from it to this parent. The parent's layer must be set by now, as the child
        // takes it over.
        SceneObject::Attach(Build(record, parent.layer, place, index), &parent, nullptr);
      });
      // Outside the Recover, so a child that fails still uses up its number and those after it
      // keep theirs.
      ++index;
    }
  });
}

void ObjectReader::FillComponents() {
  for (const auto& [component, record] : unfilled_) {
    // References are resolved from the component's own object, not from the root of the file.
    const AuthoredValue withReferences = record.WithResolver(
        [this, &owner = component.Owner()](const std::string& reference, bool (*accepts)(Object&)) {
          Object* found = Resolve(owner, reference, accepts);
          return IsSceneTop(found) ? nullptr : found;
        });
    // The cast to void gives the address of the whole object of the derived type, which may differ
    // from that of its Component part.
    component.type_->fields().Read(dynamic_cast<void*>(&component), withReferences,
                                   kComponentMemberNames);
    ContentProblems::Recover([&] {
      if (const auto enabled = record.Find("enabled")) component.enabled_ = enabled->AsBool();
    });
  }
  // A second pass, so that an OnLoaded which looks at another component finds its fields already
  // read.
  for (const auto& [component, record] : unfilled_) {
    ContentProblems::Recover([&] { record.Blame([&] { component.OnLoaded(); }); });
  }
}

void ObjectReader::Count(const AuthoredValue& record, int objects, const std::string& what) {
  // Told once, at the first object past the limit; the file makes no more of them.
  if (tooMany_) throw ContentProblems::Noted();
  // Since objects_ never passes the limit, the subtraction cannot overflow, as adding a large
  // `objects` to it could.
  if (objects > Template::kMaxObjects - objects_) {
    tooMany_ = true;
    record.Fail(Format("{0}this makes more than {1} objects, the most that a template may",
                       what.empty() ? "" : "with " + what + " ", Template::kMaxObjects));
  }
  objects_ += objects;
}

std::span<const ReaderMember> ObjectReader::ObjectMembers() { return kObjectMembers; }

std::span<const ReaderMember> ObjectReader::ComponentMembers() { return kComponentMembers; }

bool ObjectReader::IsSceneTop(const Object* object) const {
  // In ReadObject sceneTop_ stays null, so this is false there and the root can be referred to.
  return sceneTop_ && (object == sceneTop_ || object == sceneTop_->transform_);
}

// Walks the path before the colon one step at a time, then picks the object or one of its
// components. "../Door:Hinge" goes to the parent, finds "Door" from there and takes its first
// component of type "Hinge" that `accepts` agrees to. Null when a step leads nowhere or nothing is
// accepted.
Object* ObjectReader::Resolve(SceneObject& from, const std::string& reference,
                              bool (*accepts)(Object&)) {
  const std::vector<std::string> pathAndType = Split(reference, ':');
  Ref<SceneObject> object = reference.starts_with('/') ? from.Root() : from;
  for (const std::string& step : Split(pathAndType.front(), '/')) {
    // The empty step that a leading slash leaves is skipped, as Root has already dealt with it.
    // Once a step has failed, the remaining ones are passed over.
    if (!object || step.empty() || step == ".") continue;
    object = step == ".." ? object->Parent() : object->Find(step);
  }
  if (!object) return nullptr;

  const bool typeIsNamed = pathAndType.size() > 1;
  // With no type named, the object itself is offered first and then its components in order; with
  // one named, the object is never the answer.
  if (!typeIsNamed && accepts(*object)) return object.Get();
  for (const auto& component : object->components_) {
    if (typeIsNamed && component->type_->Name() != pathAndType.back()) continue;
    if (accepts(*component)) return component.get();
  }
  return nullptr;
}

}  // namespace Engine
