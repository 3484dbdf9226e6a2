/*
 * Takes a component through creation, enabling, disabling and destruction, calling its overridable
 * steps as its flags and its object's state require. EnableOrDisableIfDue is where changes meet:
 * it creates the component first if that is due, then compares what should run with running_ and
 * acts on a difference alone.
 */
#include "engine/scene/component.h"

#include <utility>

#include "engine/base/console.h"
#include "engine/host/host.h"
#include "engine/scene/life_cycle.h"
#include "engine/scene/scene_object.h"

namespace Engine {

Transform& Component::GetTransform() const { return Owner().GetTransform(); }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  EnableOrDisableIfDue();
}

void Component::Destroy() {
  if (IsDestroyed()) return;
  if (this == &GetTransform()) {
    throw Error(ErrorKind::InvalidOperation, "a transform goes only with its object");
  }
  LifeCycle::WhenDestructionIsDue([self = Ref(this)] {
    if (self) self->DestroyNow();
  });
}

bool Component::IsAwake() const {
  return !retired_ && owner_ && owner_->ActiveInHierarchy() &&
         (TheHost().IsPlaying() || RunsInEditMode());
}

void Component::CreateIfDue() {
  if (created_ || !IsAwake()) return;
  // Set before the call, so that OnCreate cannot bring about a second one.
  created_ = true;
  CallGuarded([this] { OnCreate(); });
}

void Component::EnableOrDisableIfDue() {
  CreateIfDue();
  const bool due = enabled_ && IsAwake();
  if (std::exchange(running_, due) == due) return;
  if (due) {
    LifeCycle::Enrol(*this);
    CallGuarded([this] { OnEnable(); });
  } else {
    LifeCycle::Withdraw(*this);
    CallGuarded([this] { OnDisable(); });
  }
}

void Component::Retire() {
  if (std::exchange(retired_, true)) return;
  // With retired_ set IsAwake is false, so a running component is withdrawn and gets OnDisable
  // before OnDestroy.
  EnableOrDisableIfDue();
  if (created_) CallGuarded([this] { OnDestroy(); });
}

void Component::DestroyNow() {
  Retire();
  if (IsDestroyed()) return;  // together with its object, by its own OnDestroy
  MarkDestroyed();
  // Erasing it below may drop its object's hold on it while this method still runs.
  LifeCycle::KeepUntilFrameEnds(shared_from_this());
  std::erase_if(Owner().components_, [this](const auto& other) { return other.get() == this; });
}

}  // namespace Engine
