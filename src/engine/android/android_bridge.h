#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The Android side of the player: classes known by name, and the activity with its UI thread.
/// Any thread may use it.
namespace Engine::Android {

/// The player's own class. On Android its static field "currentActivity" holds the `Activity`.
inline constexpr const char* kPlayerClass = "engine.player.Player";

/// Anything that is passed across the bridge.
class Object {
 public:
  virtual ~Object() = default;
};

/// An object of the game that implements an Android interface, for the Android side to call.
class Proxy : public Object {
 public:
  virtual std::string InterfaceName() const = 0;
  virtual void Invoke(const std::string& method) = 0;
};

class Activity : public Object {
 public:
  /// Queues `runnable`. What it throws goes to the console.
  virtual void RunOnUiThread(std::function<void()> runnable) = 0;
};

struct Class {
  using Arguments = std::vector<std::shared_ptr<Object>>;

  std::map<std::string, std::shared_ptr<Object>> staticFields;
  std::map<std::string, std::function<void(const Arguments&)>> staticMethods;

  // An absent member is an error.
  std::shared_ptr<Object> GetStatic(const std::string& field) const;
  void CallStatic(const std::string& method, const Arguments& arguments) const;
};

/// How an SDK makes its classes known. Replaces a class of that name.
void RegisterClass(const std::string& name, Class type);
/// An error when nothing has registered that name.
std::shared_ptr<const Class> FindClass(const std::string& name);

/// For the frame loop: lets the UI thread finish what is queued, and forgets the classes.
void Shutdown();

}  // namespace Engine::Android
