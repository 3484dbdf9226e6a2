/*
 * Keeps the running components in lists by execution order, one set for each per-frame step, and a
 * queue of destructions put off during play. Enrol and Withdraw change the lists as components
 * start and stop running; RunStep walks them from the lowest order up and drops a component whose
 * step answers false.
 */
#include "engine/scene/life_cycle.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/base/active_list.h"
#include "engine/base/console.h"
#include "engine/host/host.h"
#include "engine/scene/component.h"

namespace Engine {
namespace {

/// By execution order.
using StepLists = std::map<int, ActiveList<Component>>;

StepLists starting;
StepLists updating;
StepLists lateUpdating;
std::vector<std::function<void()>> doomed;
std::vector<std::shared_ptr<Object>> remains;

/// `step` answers whether the component stays on the list.
template <class Step>
void RunStep(StepLists& lists, Step step) {
  for (auto& [order, list] : lists) {
    list.ForEach([&](Component& component) {
      CallGuarded([&] {
        if (!step(component)) list.Remove(component);
      });
    });
  }
}

}  // namespace

void LifeCycle::StartNewComponents() {
  RunStep(starting, [](Component& component) {
    // Marked first: if OnStart throws, the removal is skipped and the component stays listed, but
    // the next visit drops it without a second start.
    if (!std::exchange(component.started_, true)) component.OnStart();
    return false;
  });
}

void LifeCycle::Update() {
  RunStep(updating, [](Component& component) {
    // One enabled since StartNewComponents last ran waits here, still listed, until it has
    // started.
    if (component.started_) component.OnUpdate();
    return component.hasUpdate_;
  });
}

void LifeCycle::LateUpdate() {
  RunStep(lateUpdating, [](Component& component) {
    if (component.started_) component.OnLateUpdate();
    return component.hasLateUpdate_;
  });
}

void LifeCycle::FinishDestruction() {
  while (!doomed.empty()) {
    // Each round works on a batch taken out of `doomed`, so a destruction may queue others, which
    // the next round carries out.
    for (const std::function<void()>& destroy : std::exchange(doomed, {})) CallGuarded(destroy);
  }
  std::exchange(remains, {}).clear();
}

void LifeCycle::Enrol(Component& component) {
  const int order = component.ExecutionOrder();
  if (!component.started_) starting[order].Add(component);
  if (component.hasUpdate_) updating[order].Add(component);
  if (component.hasLateUpdate_) lateUpdating[order].Add(component);
}

void LifeCycle::Withdraw(Component& component) {
  for (StepLists* lists : {&starting, &updating, &lateUpdating}) {
    for (auto& [order, list] : *lists) list.Remove(component);
  }
}

void LifeCycle::WhenDestructionIsDue(std::function<void()> destroy) {
  if (TheHost().IsPlaying()) {
    doomed.push_back(std::move(destroy));
  } else {
    destroy();
  }
}

void LifeCycle::KeepUntilFrameEnds(std::shared_ptr<Object> destroyed) {
  remains.push_back(std::move(destroyed));
}

}  // namespace Engine
