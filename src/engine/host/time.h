#pragma once

#include <cstdint>

#include "engine/base/date_time.h"
#include "engine/base/enum_names.h"

namespace Engine {

/// The two clocks that stand still within a frame. Game time follows the time scale.
enum class Clock { Game, Unscaled };
ENGINE_ENUM_NAMES(Clock, Game, Unscaled);

/// Time in seconds.
namespace Time {

/// Since the first frame.
double Now(Clock clock = Clock::Game);
/// What the current frame added.
float Delta(Clock clock = Clock::Game);
/// Since the process started; runs on within a frame.
double Real();
DateTime Wall();
/// How many frames have begun.
std::int64_t Frame();

float Scale();
void SetScale(float scale);

/// For the frame loop: begins a frame `seconds` after the last.
void Advance(double seconds);

}  // namespace Time
}  // namespace Engine
