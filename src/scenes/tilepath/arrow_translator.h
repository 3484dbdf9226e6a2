#pragma once

#include "engine/base/ref.h"

namespace finished2 {
class OverlayTile;
}

namespace finished3 {

/// Chooses the piece of a path's arrow for one of its tiles.
class ArrowTranslator {
 public:
  /// Up is +y and right is +x. `TopRight` is the bend that joins the lower edge to the right one,
  /// and so on round; the last four are the arrow's heads.
  enum class ArrowDirection {
    None,
    Up,
    Down,
    Left,
    Right,
    TopLeft,
    BottomLeft,
    TopRight,
    BottomRight,
    UpFinished,
    DownFinished,
    LeftFinished,
    RightFinished,
  };

  /// `previous` and `next` may be empty.
  static ArrowDirection TranslateDirection(const Engine::Ref<finished2::OverlayTile>& previous,
                                           const Engine::Ref<finished2::OverlayTile>& current,
                                           const Engine::Ref<finished2::OverlayTile>& next);
};

}  // namespace finished3
