/*
 * Shifts a moment by its time zone's offset, then splits it into date and time of day.
 */
#include "engine/base/date_time.h"

#include <ctime>

namespace Engine {

LocalTime::LocalTime(DateTime moment) {
  using namespace std::chrono;
  const std::time_t since1970 = system_clock::to_time_t(moment);
  std::tm parts{};
  localtime_r(&since1970, &parts);
  const auto local = floor<milliseconds>(moment) + seconds(parts.tm_gmtoff);
  date = floor<days>(local);
  // Rounding down keeps this from being negative before 1970.
  time = hh_mm_ss(local - floor<days>(local));
}

}  // namespace Engine
