/*
 * Keeps the list of loaded scenes, plus one permanent scene for objects that outlive loads. Load,
 * Unload and DestroyAll end in DestroyNow, which empties a scene through DestroyRoots before
 * taking it off the list. Destroying a root runs component code that may add, move or destroy
 * objects, so these loops look at the current state on each pass instead of iterating.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/content/asset_source.h"
#include "engine/scene/life_cycle.h"
#include "engine/scene/object_reader.h"
#include "engine/tasks/waits.h"

namespace Engine {
namespace {

constexpr std::size_t kRootsUnloadedPerFrame = 256;

std::vector<std::shared_ptr<Scene>> loaded;
Scene kept("Kept");
Ref<Scene> active;

std::vector<Ref<Scene>> AllScenes() {
  std::vector<Ref<Scene>> scenes;
  scenes.reserve(loaded.size() + 1);
  for (const auto& scene : loaded) scenes.emplace_back(*scene);
  scenes.emplace_back(kept);
  return scenes;
}

}  // namespace

std::vector<Ref<SceneObject>> Scene::Roots() const {
  std::vector<Ref<SceneObject>> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.emplace_back(*root);
  return roots;
}

Ref<Scene> Scenes::Create(std::string name) {
  return *loaded.emplace_back(std::make_shared<Scene>(std::move(name)));
}

Ref<Scene> Scenes::Load(const std::string& name) {
  // Built before anything is destroyed, so an exception while reading leaves the loaded scenes as
  // they were.
  const std::shared_ptr<SceneObject> holder =
      ObjectReader::ReadScene(AuthoredValue::Parse(BuiltInResources().Open("Scenes/" + name)));
  while (!loaded.empty()) DestroyNow(*loaded.back());

  const Ref<Scene> scene = active = Create(name);
  for (auto& root : holder->children_.TakeAll()) {
    SceneObject::Attach(std::move(root), nullptr, scene.Get());
  }
  // Waits until every root is attached, so that a component starting in the first root can already
  // find the last.
  SceneObject::RefreshActivity(scene->Roots());
  return scene;
}

Task<> Scenes::Unload(Ref<Scene> scene, std::function<void(float)> onProgress) {
  if (&*scene == &kept) throw Error(ErrorKind::Argument, "the kept objects cannot be unloaded");
  const std::size_t total = scene->roots_.size();
  // With 600 roots the passes start at 0, 256 and 512 and report 0, 0.43 and 0.85. An empty scene
  // still gets one pass, and so one frame.
  for (std::size_t done = 0; done == 0 || done < total; done += kRootsUnloadedPerFrame) {
    if (onProgress) {
      onProgress(done == 0 ? 0 : static_cast<float>(done) / static_cast<float>(total));
    }
    co_await NextFrame();
    DestroyRoots(scene, kRootsUnloadedPerFrame);
  }
  DestroyNow(scene);
  if (onProgress) onProgress(1);
}

Ref<Scene> Scenes::Active() {
  if (!active) active = loaded.empty() ? Create("Untitled") : *loaded.front();
  return active;
}

void Scenes::SetActive(const Ref<Scene>& scene) { active = *scene; }

void Scenes::KeepAcrossLoads(SceneObject& object) {
  // A child has no scene_ of its own, so one below a kept root passes this test too and becomes a
  // root itself.
  if (object.scene_ != &kept) object.MoveTo(nullptr, &kept, Keep::WorldPlacement);
}

std::vector<Ref<SceneObject>> Scenes::Roots() {
  std::vector<Ref<SceneObject>> roots;
  for (const Ref<Scene>& scene : AllScenes()) {
    for (const auto& root : scene->roots_) roots.emplace_back(*root);
  }
  return roots;
}

Ref<SceneObject> Scenes::Find(std::string_view path) {
  for (const Ref<Scene>& scene : AllScenes()) {
    if (auto found = SceneObject::FindAmong(scene->roots_, path, Search::ActiveOnly)) return found;
  }
  return {};
}

void Scenes::DestroyAll() {
  while (!loaded.empty() || !kept.roots_.empty()) {
    DestroyNow(loaded.empty() ? kept : *loaded.back());
  }
}

void Scenes::DestroyRoots(const Ref<Scene>& scene, std::size_t atMost) {
  for (; atMost > 0 && scene && !scene->roots_.empty(); --atMost) {
    SceneObject& root = scene->roots_.back();
    // One whose destruction has led here finishes that by itself, outside the scene.
    if (root.dying_) {
      // The kept scene gives it a sibling list, which its unfinished DestroyNow still needs for
      // Detach.
      SceneObject::Attach(root.Detach(), nullptr, &kept);
    } else {
      root.DestroyNow();
    }
  }
}

void Scenes::DestroyNow(const Ref<Scene>& scene) {
  DestroyRoots(scene, std::numeric_limits<std::size_t>::max());
  // The kept scene is emptied but stays usable. No shared_ptr owns it, so it must not reach
  // shared_from_this.
  if (!scene || scene.Get() == &kept) return;
  LifeCycle::KeepUntilFrameEnds(scene->shared_from_this());
  std::erase_if(loaded, [&](const auto& other) { return other.get() == scene.Get(); });
  scene->MarkDestroyed();
}

}  // namespace Engine
