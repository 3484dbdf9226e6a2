/*
 * Builds, copies, moves and destroys the nodes of the scene tree. A node starts detached, Attach
 * links it into the list that owns it, and only then does RefreshActivity run the steps of its
 * components. A child has parent_ and a root has scene_; Siblings finds the owning list from
 * these, so they must be set before it is called. Component callbacks may change the tree, so code
 * that runs them walks collected Refs and tests each one again.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/scene/life_cycle.h"
#include "engine/scene/scene.h"

namespace Engine {
namespace {

int liveCount = 0;

/// No parent is fine; one that has been destroyed is an error.
SceneObject* AsParent(const Ref<SceneObject>& parent) {
  // A plain test for emptiness would take a destroyed parent for none, and the object would
  // quietly land at the root.
  return parent == Ref<SceneObject>() ? nullptr : &*parent;
}

}  // namespace

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) { ++liveCount; }

SceneObject::~SceneObject() { --liveCount; }

int SceneObject::LiveCount() { return liveCount; }

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<SceneObject>& parent) {
  return Introduce(CreateDetached(std::move(name)), parent);
}

std::shared_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
  std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
  // Added first, so the transform is components_[0], which MarkActivity relies on when it starts
  // at index 1.
  object->transform_ = object->AddComponent<Transform>().Get();
  return object;
}

Ref<SceneObject> SceneObject::Introduce(const std::shared_ptr<SceneObject>& object,
                                        const Ref<SceneObject>& parent) {
  SceneObject* above = AsParent(parent);
  Attach(object, above, above ? nullptr : Scenes::Active().Get());
  RefreshActivity({*object});
  if (above) above->NotifyChildrenChanged();
  return *object;
}

Ref<SceneObject> SceneObject::Clone(const Ref<SceneObject>& parent,
                                    std::optional<bool> active) const {
  const std::shared_ptr<SceneObject> clone = CloneDetached();
  // Set before Introduce, so a clone that is meant to be inactive never has its components
  // started.
  clone->activeSelf_ = active.value_or(activeSelf_);
  return Introduce(clone, parent);
}

std::shared_ptr<SceneObject> SceneObject::CloneDetached() const {
  CloneMap clones;
  ComponentCopies copies;
  // The whole structure is copied before any field. A field may refer to an object further on in
  // the hierarchy, and its copy must be in the map by then.
  const std::shared_ptr<SceneObject> clone = CloneStructure(clones, copies);
  for (const auto& [original, copy] : copies) {
    // The cast to void* gives the address of the complete object, wherever its Component base lies
    // within it.
    copy->type_->fields().Copy(dynamic_cast<void*>(copy),
                               dynamic_cast<void*>(const_cast<Component*>(original)), clones);
  }
  for (const auto& component : clone->GetComponentsInChildren<Component>(Search::IncludeInactive)) {
    component->OnLoaded();
  }
  return clone;
}

std::shared_ptr<SceneObject> SceneObject::CloneStructure(CloneMap& clones,
                                                         ComponentCopies& copies) const {
  const std::shared_ptr<SceneObject> clone = CreateDetached(name);
  clone->layer = layer;
  clone->activeSelf_ = activeSelf_;
  clones[this] = clone.get();
  for (const auto& component : components_) {
    // CreateDetached has already given the clone a transform, so that one is reused instead of
    // adding a second.
    Component& copy =
        component.get() == transform_ ? *clone->transform_ : clone->AddComponent(*component->type_);
    copy.enabled_ = component->enabled_;
    clones[component.get()] = &copy;
    copies.emplace_back(component.get(), &copy);
  }
  for (const auto& child : children_) {
    // Leaves out a transient child with everything below it. Only children are tested, so a
    // transient object that is itself cloned is still copied.
    if (!child->transient) Attach(child->CloneStructure(clones, copies), clone.get(), nullptr);
  }
  return clone;
}

void SceneObject::Destroy() {
  if (IsDestroyed()) return;
  Siblings();  // refuses the root of a template now, rather than when the frame ends
  // Holds a Ref, not a bare pointer, because the object may be gone before the call is due.
  LifeCycle::WhenDestructionIsDue([self = Ref(this)] {
    if (self) self->DestroyNow();
  });
}

void SceneObject::DestroyNow() {
  // An OnDestroy that leads back to this object returns here, and the outer call finishes the
  // work.
  if (std::exchange(dying_, true)) return;
  // With dying_ set, MarkActivity counts the object and all below it as inactive, so their
  // components go through the disable step before any is retired.
  RefreshActivity({this});

  // An OnDestroy may move objects into this hierarchy, or out of it.
  std::vector<Ref<SceneObject>> reached;
  // Repeats until a pass retires nothing. If an OnDestroy in the first pass moves an object in
  // here, the second pass retires its components and the third finds none left.
  for (bool retiredOne = true; retiredOne && !IsDestroyed();) {
    retiredOne = false;
    for (const auto& component : GetComponentsInChildren<Component>(Search::IncludeInactive)) {
      // The list was collected before the pass began, so an earlier Retire may have destroyed this
      // component, retired it or moved its owner elsewhere.
      if (!component || component->retired_ || !component->Owner().IsWithin(*this)) continue;
      reached.emplace_back(component->Owner());
      component->Retire();
      retiredOne = true;
    }
  }

  if (!IsDestroyed()) {  // else it went together with something above it
    // Read before Detach, which clears parent_.
    const Ref<SceneObject> formerParent = Parent();
    // Detach hands over the owning pointer. Were it dropped here, this object could be freed while
    // the method is still using it.
    LifeCycle::KeepUntilFrameEnds(Detach());
    for (const Ref<SceneObject>& object : SelfAndDescendants(Search::IncludeInactive)) {
      for (const auto& component : object->components_) component->MarkDestroyed();
      object->MarkDestroyed();
    }
    if (formerParent) formerParent->NotifyChildrenChanged();
  }

  // One that was moved out too late would live on with components that never run again.
  for (const Ref<SceneObject>& object : reached) {
    // An owner is listed once for each component retired on it, so repeated entries are empty by
    // now or stop at dying_.
    if (object) object->DestroyNow();
  }
}

Ref<Scene> SceneObject::GetScene() const { return parent_ ? parent_->GetScene() : scene_; }

void SceneObject::SetActive(bool active) {
  if (std::exchange(activeSelf_, active) != active) RefreshActivity({this});
}

void SceneObject::RefreshActivity(const std::vector<Ref<SceneObject>>& objects) {
  std::vector<Ref<Component>> affected;
  for (const Ref<SceneObject>& object : objects) object->MarkActivity(affected);
  // The first step runs for all components before the second runs for one. With A and B affected,
  // both are created before A is enabled, so A's enabling can count on B.
  for (const auto step : {&Component::CreateIfDue, &Component::EnableOrDisableIfDue}) {
    for (const Ref<Component>& component : affected) {
      if (component) (*component.*step)();
    }
  }
}

void SceneObject::MarkActivity(std::vector<Ref<Component>>& affected) {
  const bool active =
      activeSelf_ && !dying_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
  // Below this point activity depends on this result and the objects' own flags, so no change here
  // means none further down. Switching on a child of an inactive parent ends here.
  if (std::exchange(activeInHierarchy_, active) == active) return;
  // The first component is the transform, which has no steps.
  for (std::size_t i = 1; i < components_.size(); ++i) affected.emplace_back(*components_[i]);
  for (const auto& child : children_) child->MarkActivity(affected);
}

void SceneObject::SetParent(const Ref<SceneObject>& parent, Keep keep) {
  SceneObject* above = AsParent(parent);
  if (above == parent_) return;
  if (above && above->IsWithin(*this)) {
    throw Error(ErrorKind::InvalidOperation, name + " cannot become its own descendant");
  }
  // Compares only whether each side has a scene, so a move between two different scenes is
  // allowed.
  if (above && !above->GetScene() != !GetScene()) {
    throw Error(ErrorKind::InvalidOperation, name + " cannot move into or out of a template");
  }
  MoveTo(above, above ? nullptr : &*GetScene(), keep);
}

void SceneObject::MoveTo(SceneObject* parent, Scene* scene, Keep keep) {
  const Ref<SceneObject> formerParent = Parent();
  // Must come before Detach, while the object is still linked to its old parent.
  if (keep == Keep::WorldPlacement) transform_->RebaseOn(parent ? parent->transform_ : nullptr);
  Attach(Detach(), parent, scene);
  RefreshActivity({this});
  if (!IsDestroyed()) Notify(GetComponentsInChildren<Component>(), &Component::OnParentChanged);
  if (formerParent) formerParent->NotifyChildrenChanged();
  if (parent) parent->NotifyChildrenChanged();
}

void SceneObject::Attach(std::shared_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
  object->parent_ = parent;
  object->scene_ = scene;
  object->transform_->Invalidate();
  // Needs the links set above, and has to come before the move empties `object`.
  List& siblings = object->Siblings();
  siblings.Add(std::move(object));
}

std::shared_ptr<SceneObject> SceneObject::Detach() {
  // Siblings reads parent_ and scene_, so the object is taken out before they are cleared. The
  // root of a template has neither and makes this throw.
  std::shared_ptr<SceneObject> self = Siblings().Take(*this);
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

SceneObject::List& SceneObject::Siblings() const {
  if (parent_) return parent_->children_;
  if (scene_) return scene_->roots_;
  throw Error(ErrorKind::InvalidOperation, name + " is not in a scene");
}

SceneObject& SceneObject::Root() { return parent_ ? parent_->Root() : *this; }

std::string SceneObject::HierarchyPath() const {
  return parent_ ? parent_->HierarchyPath() + "/" + name : name;
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsWithin(ancestor));
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
  std::vector<Ref<SceneObject>> children;
  children.reserve(children_.size());
  for (const auto& child : children_) children.emplace_back(*child);
  return children;
}

std::vector<Ref<SceneObject>> SceneObject::SelfAndDescendants(Search search) {
  std::vector<Ref<SceneObject>> found;
  const auto visit = [&](const auto& self, SceneObject& object) -> void {
    found.emplace_back(object);
    for (const auto& child : object.children_) {
      if (child->IsEntered(search)) self(self, *child);
    }
  };
  visit(visit, *this);
  return found;
}

int SceneObject::SiblingIndex() const {
  // The root of a template is in no list, and Siblings would throw for it.
  if (!parent_ && !scene_) return 0;
  return static_cast<int>(Siblings().IndexOf(*this));
}

void SceneObject::SetSiblingIndex(int index) {
  List& siblings = Siblings();
  const auto from = static_cast<std::size_t>(SiblingIndex());
  // The list holds at least this object, so the upper bound is never below 0. Among three
  // siblings, 9 becomes 2 and -1 becomes 0.
  const auto to =
      static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
  if (from == to) return;
  siblings.Move(from, to);
  if (parent_) parent_->NotifyChildrenChanged();
}

Ref<SceneObject> SceneObject::Find(std::string_view path, Search search) const {
  return FindAmong(children_, path, search);
}

Ref<SceneObject> SceneObject::FindAmong(const List& objects, std::string_view path, Search search) {
  const std::size_t slash = path.find('/');
  for (const auto& object : objects) {
    if (object->name != path.substr(0, slash) || !object->IsEntered(search)) continue;
    if (slash == std::string_view::npos) return *object;
    // A failed branch does not end the search. For "A/B" with two objects named A, the second is
    // tried if the first has no B.
    if (Ref<SceneObject> found = object->Find(path.substr(slash + 1), search)) return found;
  }
  return {};
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
  const auto component = std::dynamic_pointer_cast<Component>(type.create());
  if (!component) throw Error(ErrorKind::InvalidCast, type.Name() + " is not a component");
  // Compares exact types, so a component of a derived type does not count as a duplicate.
  const auto sameType = [&](const auto& other) { return other->type_->type == type.type; };
  if (!component->AllowsMultiple() && std::ranges::any_of(components_, sameType)) {
    throw Error(ErrorKind::InvalidOperation, Format("{0} has a {1} already", name, type.Name()));
  }
  component->owner_ = this;
  component->type_ = &type;
  components_.push_back(component);
  component->EnableOrDisableIfDue();
  return *component;
}

void SceneObject::Notify(const std::vector<Ref<Component>>& components, void (Component::*step)()) {
  for (const Ref<Component>& component : components) {
    // Tested just before each call, since an earlier component's step may have destroyed or
    // stopped this one.
    if (component && component->running_) CallGuarded([&] { (*component.*step)(); });
  }
}

void SceneObject::NotifyChildrenChanged() const {
  // Objects of a template are never active, so nothing is called while one is being put together.
  if (activeInHierarchy_) Notify(GetComponents<Component>(), &Component::OnChildrenChanged);
}

}  // namespace Engine
