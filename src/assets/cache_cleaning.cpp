#include "assets/cache_cleaning.h"

#include <array>
#include <chrono>
#include <ctime>

#include "boot/services/log.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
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
  for (const auto what :
       {Engine::CacheCleaning::UnusedBundles, Engine::CacheCleaning::UnusedManifests}) {
    const Engine::PackageOutcome outcome = co_await package->ClearCache(what);
    // Tried again at the next launch.
    if (!outcome.succeeded) {
      Log::Error(Engine::Format("ClearObsoletedCache failed: {0}", outcome.error));
      co_return;
    }
  }
  Engine::Preferences::SetString(kLastClearDate, LongDateText(today));
  // Nor does a day that cannot be stored stop the update.
  try {
    Engine::Preferences::Save();
  } catch (...) {
    Log::Error(Engine::Format("ClearObsoletedCache failed: {0}", Engine::CaughtError().Message()));
  }
}

}  // namespace Quarn::GameFramework
