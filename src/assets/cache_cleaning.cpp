#include "assets/cache_cleaning.h"

#include <array>
#include <chrono>
#include <ctime>

#include "engine/host/host.h"
#include "engine/host/preferences.h"
#include "engine/host/time.h"

namespace Quarn::GameFramework {
namespace {

using std::chrono::sys_days;

constexpr auto kLastClearDate = "LastClearDate";
constexpr auto kLongDate = "%A, %d %B %Y";
constexpr std::chrono::days kInterval{7};

std::string LongDateText(sys_days day) {
  const std::time_t midnight = std::chrono::system_clock::to_time_t(day);
  std::tm parts{};
  gmtime_r(&midnight, &parts);
  std::array<char, 128> text{};
  return {text.data(), std::strftime(text.data(), text.size(), kLongDate, &parts)};
}

bool IsDue(sys_days today) {
  std::tm last{};
  const std::string stored = Engine::Preferences::GetString(kLastClearDate);
  if (!strptime(stored.c_str(), kLongDate, &last)) return true;
  return today - std::chrono::sys_seconds(std::chrono::seconds(timegm(&last))) >= kInterval;
}

}  // namespace

Engine::Task<> ClearObsoletedCache(std::shared_ptr<Engine::ResourcePackage> package) {
  const sys_days today = Engine::LocalTime(Engine::Time::Wall()).date;
  if (!Engine::TheHost().IsPlaying() || !IsDue(today)) co_return;
  co_await package->ClearCache(Engine::CacheCleaning::UnusedBundles);
  co_await package->ClearCache(Engine::CacheCleaning::UnusedManifests);
  Engine::Preferences::SetString(kLastClearDate, LongDateText(today));
  Engine::Preferences::Save();
}

}  // namespace Quarn::GameFramework
