#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/host/host.h"
#include "engine/scene/scene_object.h"
#include "engine/tasks/task.h"

namespace Testing {

/// A host filled by hand: empty folders of its own, clocks that move only when frames are stepped,
/// and a record of the console. The test fails if an exception reaches the console that it did not
/// ask about with `Logged`.
class EngineTest : public testing::Test {
 public:
  static constexpr double kFrameSeconds = 0.02;

  EngineTest();
  ~EngineTest() override;

  Engine::Host& host = Engine::TheHost();
  /// Holds the app folder and the data folder, and is removed afterwards.
  Engine::Path folder;

  void Step(int frames = 1);
  void StepSeconds(double seconds);
  /// Steps until `condition` holds, for what other threads and processes do. Fails after a minute.
  void StepUntil(const std::function<bool()>& condition);

  template <class T>
  T Await(Engine::Task<T> task) {
    StepUntil([&] { return task.IsDone(); });
    return task.Result();
  }

  /// Writes a built-in resource.
  void WriteResource(const std::string& path, const std::string& bytes) const;
  /// Writes a built-in SVG file as publishing leaves it: drawn at 2 and at each of `densities`.
  void WriteDrawnSvg(const std::string& path, const std::string& svg,
                     std::initializer_list<int> densities = {}) const;
  /// Instantiates a template given as JSON.
  static Engine::Ref<Engine::SceneObject> Spawn(
      const std::string& json, const Engine::Ref<Engine::SceneObject>& parent = {});

  // Each of these takes a frame; a click takes two.
  void MovePointer(Engine::Vec2 position);
  void PressAt(Engine::Vec2 position);
  void Release();
  void ClickAt(Engine::Vec2 position);

  /// How many console lines contain `text`.
  int Logged(const std::string& text);

 private:
  struct Line {
    std::string text;
    bool unexpected;
  };

  std::mutex mutex_;
  std::vector<Line> console_;
  Engine::ListenerId listener_;
};

/// The error that `action` throws.
std::optional<Engine::Error> ErrorOf(const std::function<void()>& action);

/// Sets or clears the flag that keeps even root from changing a file or a folder; false where the
/// file system has no such flag.
bool SetImmutable(const Engine::Path& path, bool immutable);

/// A chain of `levels` folders, each named "level" and holding a file beside the next, below `top`,
/// which must not be there yet. It is made through descriptors, since its paths may be longer than
/// the system takes.
void MakeDeepTree(const Engine::Path& top, int levels);

/// Holds this process to `spare` descriptors more than it has open, for as long as it lives.
class SpareDescriptors {
 public:
  explicit SpareDescriptors(int spare);
  ~SpareDescriptors();
  SpareDescriptors(const SpareDescriptors&) = delete;
  SpareDescriptors& operator=(const SpareDescriptors&) = delete;

 private:
  rlimit usual_{};
};

/// Templates by file name, "T0.json" to "T30.json", each but the last naming the next twice, so
/// that the first would make 2^31 - 1 objects. `prefix` stands before the name of the next one.
std::map<std::string, std::string> DoublingTemplates(const std::string& prefix);

}  // namespace Testing

/// Expects `statement` to throw an error of that kind whose message contains `text`.
#define EXPECT_ERROR(statement, kind, text)                                             \
  EXPECT_THAT(::Testing::ErrorOf([&] { statement; }),                                   \
              testing::Optional(testing::AllOf(                                         \
                  testing::Property(&::Engine::Error::Kind, ::Engine::ErrorKind::kind), \
                  testing::Property(&::Engine::Error::Message, testing::HasSubstr(text)))))

namespace Engine {

inline void PrintTo(const Error& error, std::ostream* out) { *out << error.Summary(); }

}  // namespace Engine

namespace glm {

template <length_t Length, class T>
void PrintTo(const vec<Length, T>& vector, std::ostream* out) {
  for (length_t i = 0; i < Length; ++i) *out << (i == 0 ? "(" : ", ") << vector[i];
  *out << ")";
}

}  // namespace glm

/// Matches a vector within a thousandth of `expected`.
MATCHER_P(IsNear, expected, "") { return glm::distance(arg, expected) < 1e-3F; }
