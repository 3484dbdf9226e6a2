/*
 * Turns the screen's safe area into offsets for a stretched panel, scaled to the reference
 * resolution, and logs the outcome.
 */
#include "ui/widgets/safe_area_fitter.h"

#include <algorithm>

#include "boot/services/camera_mgr.h"
#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/host/host.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

ENGINE_REGISTER_TYPE(SafeAreaFitter);

void SafeAreaFitter::SafeArea(bool symX, bool ignoreY) {
  const std::shared_ptr<CameraMgr> cameras = CameraMgr::Instance();
  if (!cameras) return;
  const Rect safe = TheHost().screen.safeArea;
  const Vec2 screen = TheHost().screen.size;
  const Vec2 reference(cameras->RefWidth, cameras->RefHeight);

  // With a screen 2400 wide, a reference width of 1200 and a safe area from 100 to 2400, `lower.x`
  // is 50 and `upper.x` is 0.
  Vec2 lower = safe.Min() / screen * reference;
  Vec2 upper = (safe.Max() - screen) / screen * reference;
  if (symX) {
    // The upper offset is zero or negative for an inset, hence the change of sign. Offsets of 50
    // and 0 become 50 and -50, which keeps the panel centred.
    lower.x = std::max(lower.x, -upper.x);
    upper.x = -lower.x;
  }
  if (ignoreY) lower.y = upper.y = 0;
  GetRect().SetOffsets(lower, upper);

  Console::Warning("SafeArea " + Owner().Root().name + "-" + Owner().name + " " +
                   Format("\nRect {0} ", safe) +
                   Format("\nx {0}-{1} y {2}-{3} ", safe.x, safe.Max().x, safe.y, safe.Max().y) +
                   Format("\nw {0} h {1} ", screen.x, screen.y) +
                   Format("\nleft {0} right {1} ", lower.x, upper.x) +
                   Format("\nbuttom {0} top {1}\n ", lower.y, upper.y) +
                   Format("\nsymX {0} ignoreY {1}", symX, ignoreY));
}

}  // namespace Quarn::GameFramework
