/*
 * Shows the consent dialog and passes the answer to a listener that is known only by its object's
 * name. `setListener` has to come before `callShowPrivace`, which copies the name when called.
 */
#include "boot/sdk/quick_sdk.h"

#include "engine/android/consent_dialog.h"
#include "engine/scene/scene.h"

namespace Quarn::GameFramework::SDK {
namespace {

// Takes the name by value, because the coroutine outlives the call that started it.
Engine::Task<> AskForConsent(std::string listenerName) {
  const bool agreed = co_await Engine::Android::ShowConsentDialog(
      {.title = "用户协议与隐私政策",
       .message = "欢迎来到游戏！开始之前，请阅读并同意用户协议与隐私政策。\n"
                  "同意后，游戏将连接网络以检查更新和下载资源，并在本机保存设置与日志。",
       .agree = "同意",
       .refuse = "不同意"});
  const auto listener = Engine::Scenes::Find(listenerName)->GetComponent<QuickSDKListener>();
  if (agreed) {
    listener->onPrivaceAgree();
  } else {
    listener->onPrivaceRefuse();
  }
}

}  // namespace

QuickSDK& QuickSDK::getInstance() {
  static QuickSDK instance;
  return instance;
}

void QuickSDK::setListener(const QuickSDKListener& listener) {
  // Keeps no reference, so the object must still exist under this name when the player answers.
  listenerName_ = listener.Owner().name;
}

void QuickSDK::callShowPrivace() { AskForConsent(listenerName_).Forget(); }

}  // namespace Quarn::GameFramework::SDK
