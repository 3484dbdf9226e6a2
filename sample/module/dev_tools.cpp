/*
 * Connects the auto-test bridge to a small script runner and fills the cheat panel with buttons
 * that open popups or change the time scale. A script runs as a detached task, one line after
 * another, and reports only through a shared status string that the bridge polls. Stopping cancels
 * its token and then overwrites that status.
 */
#include "dev_tools.h"

#include "assets/asset_loader.h"
#include "assets/platform_update_bridge.h"
#include "assets/ver_info.h"
#include "boot/devtools/auto_test_bridge.h"
#include "boot/devtools/cheat_mgr.h"
#include "boot/services/cancellation_token_mgr.h"
#include "boot/services/log.h"
#include "engine/base/text.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "ui/sys_popup.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

constexpr auto kScriptKey = "Sample.AutoTest";
constexpr int kNoticeMilliseconds = 2000;

std::string scriptStatus = "[Sample] Idle";

// The line is taken by value, since the coroutine may outlive the caller's string. "wait 500"
// splits into "wait" and "500"; with no space the whole line is the command and the argument is
// empty.
Task<> RunCommand(std::string line, CancellationToken token) {
  const std::string command = line.substr(0, line.find(' '));
  const std::string argument = Trim(line.substr(command.size()));
  if (command == "log") {
    Log::Information("[Sample] " + argument);
  } else if (command == "wait") {
    co_await Delay(Require(ParseInt(argument), "the number"), Clock::Unscaled, token);
  } else if (command == "click") {
    PointerEvent event;
    Require(Scenes::Find(argument), argument).GetComponent<GButton>()->OnPointerClick(event);
  } else if (!command.empty()) {
    throw Error(ErrorKind::Format, "unknown command " + command);
  }
}

Task<> RunScript(std::string script, CancellationToken token) {
  scriptStatus = "[Sample] Running the first line";
  try {
    for (const std::string& line : SplitLines(script)) {
      // Each line starts on a later frame, so the effects of a click can show before the next
      // command.
      co_await NextFrame(token);
      scriptStatus = "[Sample] Running " + line;
      co_await RunCommand(Trim(line), token);
    }
    scriptStatus = "[Sample] Passed";
  } catch (const Error& error) {
    // After a cancel the error is dropped, so the status that Stop wrote stays.
    if (!token.IsCancelled()) scriptStatus = "[Sample] Failed\n" + error.Message();
  }
}

void SetAutoTestHooks() {
  AutoTestBridge::RunScript = [](const std::string& script) {
    // "OK" says only that the script was launched; how it ended has to be read from Poll.
    RunScript(script, CancellationTokenMgr::GetNew(kScriptKey)->Token()).Forget();
    return "OK";
  };
  AutoTestBridge::Poll = [] { return scriptStatus; };
  AutoTestBridge::Stop = [] {
    CancellationTokenMgr::CancelIfExists(kScriptKey);
    scriptStatus = "[Sample] Aborted";
  };
}

Task<> ShowNetworkError(PointerEvent /*event*/) { co_await SysPopup::Instance()->OpenNetErr(); }

Task<> ShowMaintenance(PointerEvent /*event*/) {
  co_await VerInfo::CheckMaintenance();
  co_await SysPopup::Instance()->OpenMaintain(VerInfo::MaintMsg());
  // Unscaled, so that the slow-motion button can't stretch the notice.
  co_await Delay(kNoticeMilliseconds, Clock::Unscaled);
  SysPopup::Instance()->CloseMaintain();
}

Task<> OfferUpdate(PointerEvent /*event*/) {
  if (co_await SysPopup::Instance()->OpenOptionalUpdate() != PopupResult::Confirm) co_return;
  Log::Information("[Sample] store update requested: {0}",
                   PlatformUpdateBridge::TryOpenTapTapUpdate());
}

Task<> ToggleSlowMotion(PointerEvent /*event*/) {
  // Any scale below 1 goes back to 1, and anything else drops to 0.2.
  Time::SetScale(Time::Scale() < 1 ? 1 : 0.2F);
  co_return;
}

}  // namespace

Task<> InstallDevTools() {
  SetAutoTestHooks();
  co_await AssetLoader::InstantiateRootObject("Assets/Sample/Cheats/Cheats.json");
  CheatMgr::AddBtn("NetworkError", "网络错误", ShowNetworkError);
  CheatMgr::AddBtn("Maintenance", "维护通知", ShowMaintenance);
  CheatMgr::AddBtn("Update", "更新提示", OfferUpdate);
  CheatMgr::AddBtn("SlowMotion", "慢动作", ToggleSlowMotion);
}

}  // namespace Sample
