#pragma once

#include <chrono>

namespace Engine {

/// A moment on the wall clock.
using DateTime = std::chrono::system_clock::time_point;

/// A moment as the calendar and the clock of the device's time zone show it.
struct LocalTime {
  explicit LocalTime(DateTime moment);

  std::chrono::year_month_day date;
  std::chrono::hh_mm_ss<std::chrono::milliseconds> time;
};

}  // namespace Engine
