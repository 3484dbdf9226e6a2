/*
 * Keeps a table of Android classes by name and makes the player's own class on demand. Registering
 * and finding take the same lock, and Shutdown ends the activity before it empties the table.
 */
#include "engine/android/android_bridge.h"

#include <mutex>
#include <utility>

#include "engine/android/player_activity.h"
#include "engine/base/error.h"
#include "engine/host/host.h"

namespace Engine::Android {
namespace {

std::mutex mutex;
std::map<std::string, std::shared_ptr<const Class>> classes;
std::shared_ptr<PlayerActivity> activity;

template <class Map>
const auto& Named(const Map& members, const std::string& name, const std::string& what) {
  const auto found = members.find(name);
  if (found == members.end()) throw Error(ErrorKind::MissingKey, what + " not found: " + name);
  return found->second;
}

// The caller holds the lock. On Android the activity, and with it the UI thread, starts with the
// first lookup of any class. If something has already registered the player's name, that class is
// kept and no activity is made.
void StartPlayerIfDue() {
  if (TheHost().platform != Platform::Android || classes.contains(kPlayerClass)) return;
  activity = std::make_shared<PlayerActivity>();
  classes[kPlayerClass] =
      std::make_shared<Class>(Class{.staticFields = {{"currentActivity", activity}}});
}

}  // namespace

std::shared_ptr<Object> Class::GetStatic(const std::string& field) const {
  return Named(staticFields, field, "static field");
}

void Class::CallStatic(const std::string& method, const Arguments& arguments) const {
  Named(staticMethods, method, "static method")(arguments);
}

void RegisterClass(const std::string& name, Class type) {
  const std::scoped_lock lock(mutex);
  classes[name] = std::make_shared<Class>(std::move(type));
}

std::shared_ptr<const Class> FindClass(const std::string& name) {
  const std::scoped_lock lock(mutex);
  StartPlayerIfDue();
  // The pointer is copied before the lock is released, so a class that is replaced later lives on
  // for whoever found it.
  return Named(classes, name, "class");
}

void Shutdown() {
  if (activity) activity->Finish();  // without the lock, which the queued work may want
  const std::scoped_lock lock(mutex);
  classes.clear();
  activity.reset();
}

}  // namespace Engine::Android
