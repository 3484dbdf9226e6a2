#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace Engine {
class Animator;
class Sprite;
class Transform;
}  // namespace Engine

namespace Quarn::GameFramework {

/// Small operations that the whole framework shares.
class GUtil {
 public:
  /// In lower-case hexadecimal; "" when there is no such file.
  static std::string CalcFileMD5(const Engine::Path& path);
  static std::string CalcMd5(std::string_view bytes);
  static std::string ToHex(std::string_view bytes);

  /// The names from the root down to `t`, joined with "/". Objects that are not active in the
  /// scene are left out.
  static std::string GetHierarchyPath(const Engine::Ref<Engine::Transform>& t);
  /// How many names that path has.
  static int GetHierarchyDepth(const Engine::Ref<Engine::Transform>& t);

  static bool RunningAndroidPhone();

  // A file that cannot be read is a web-request error.
  static Engine::Task<std::vector<std::string>> ReadStreamingAssetAllLines(std::string file);
  static Engine::Task<std::string> ReadStreamingAssetAllText(std::string file);

  /// The size, in units, of the sprite's pixels whose alpha is above 0.1; x and y place their
  /// middle.
  static Engine::Rect GetVisibleRect(const Engine::Sprite& sprite);

  /// Enables the animator, plays the state `aname` (or, for "", the current one) through in game
  /// time, and disables it. A cancellation leaves it enabled.
  static Engine::Task<> PlayAnimationOnce(Engine::Ref<Engine::Animator> animator, std::string aname,
                                          int layer = 0, Engine::CancellationToken ct = {});

  /// About the z axis; a positive `angle`, in degrees, turns x towards y.
  static Engine::Vec3 RotatePointAroundCenter(Engine::Vec3 point, Engine::Vec3 center, float angle);
};

}  // namespace Quarn::GameFramework
