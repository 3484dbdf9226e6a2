// The sample's hot-update module: content that exercises the core through its public operations.

#include "assets/hu_entrance.h"
#include "boot/game_loop_runner.h"
#include "boot/services/log.h"
#include "boot/services/quit.h"
#include "dev_tools.h"
#include "house.h"
#include "landscape.h"
#include "main_view.h"
#include "resident.h"
#include "showroom.h"
#include "ui/loading_popup.h"
#include "ui/sys_popup.h"

namespace Sample {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;

// Behind the loading screen, one after another. Each adds its own buttons to the main view.
Task<> OpenFeatures() {
  co_await MainView::Open();
  co_await OpenHouse();
  co_await OpenResident();
  co_await OpenLandscape();
  co_await InstallShowroom();
  co_await InstallDevTools();
}

// On a desktop the bundles are fetched only now, so the network can still fail, and content that
// arrived whole can still be wrong.
Task<> RestartOrQuit(Error failure) {
  if (co_await SysPopup::Instance()->OpenErrFor(failure) == PopupResult::Cancel) {
    CloseLogAndQuit();
  } else {
    GameLoopRunner::Instance->RestartInGame();
  }
}

Task<> Play() {
  LoadingPopup::SetValue(1, 0.3F);
  const std::optional<Error> failure = co_await FailureOf(OpenFeatures());
  LoadingPopup::Close();
  if (failure) {
    Log::Error("[Sample] cannot open: " + failure->FullText());
    co_await RestartOrQuit(*failure);
  } else {
    Log::Information("[Sample] ready");
  }
}

class Entry : public IHuEntrance {
 public:
  void Start(const std::string& /*arg*/) override { Play().Forget(); }
};

}  // namespace
}  // namespace Sample

ENGINE_MODULE_EXPORTS(exports) { exports.Add<Sample::Entry>("Sample.Entry"); }
