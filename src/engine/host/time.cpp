#include "engine/host/time.h"

#include <cmath>

#include "engine/base/error.h"
#include "engine/host/host.h"

namespace Engine::Time {
namespace {

struct Reading {
  double now = 0;
  double delta = 0;

  void Advance(double seconds) {
    now += seconds;
    delta = seconds;
  }
};

Reading game;
Reading unscaled;
std::int64_t frame = 0;
float timeScale = 1;

const Reading& ReadingOf(Clock clock) { return clock == Clock::Game ? game : unscaled; }

}  // namespace

double Now(Clock clock) { return ReadingOf(clock).now; }

float Delta(Clock clock) { return static_cast<float>(ReadingOf(clock).delta); }

double Real() { return TheHost().realClock(); }

DateTime Wall() { return TheHost().wallClock(); }

std::int64_t Frame() { return frame; }

float Scale() { return timeScale; }

void SetScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    throw Error(ErrorKind::OutOfRange, "the time scale must be 0 or more");
  }
  timeScale = scale;
}

void Advance(double seconds) {
  ++frame;
  unscaled.Advance(seconds);
  game.Advance(seconds * timeScale);
}

}  // namespace Engine::Time
