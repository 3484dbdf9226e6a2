/*
 * Puts a temporary listener object into the scene, has the SDK ask the player, and polls the
 * listener's status until an answer changes it. An agreement is stored, so later starts pass
 * straight through.
 */
#include "boot/sdk/quick_sdk_privacy_gate.h"

#include "boot/services/log.h"
#include "boot/services/quit.h"
#include "engine/host/host.h"
#include "engine/host/preferences.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"

namespace Quarn::GameFramework::SDK {

bool QuickSDKPrivacyGate::Agreed() { return Engine::Preferences::GetInt(PRIVACE_AGREED_KEY) == 1; }

Engine::Task<> QuickSDKPrivacyGate::WaitAgreed() {
  if (Engine::TheHost().platform != Engine::Platform::Android || Agreed()) co_return;

  const auto object = Engine::SceneObject::Create("QuickSDKPrivacyGate");
  object->transient = true;
  // The answer is delivered by looking the object up by name, so it has to survive a scene change
  // while the dialog is open.
  Engine::Scenes::KeepAcrossLoads(*object);
  const auto gate = object->AddComponent<QuickSDKPrivacyGate>();
  QuickSDK::getInstance().setListener(*gate);
  QuickSDK::getInstance().callShowPrivace();
  co_await Engine::WaitWhile([gate] { return gate->status == SDKOpStatus::Pending; });

  if (gate->status == SDKOpStatus::Failed) {
    Log::Warning("[PrivacyGate] 玩家拒绝隐私协议, 退出游戏");
    CloseLogAndQuit();
    // Keeps the start-up from going on, and the lines below from storing an agreement, while the
    // application quits.
    co_await Engine::Never();
  }
  Engine::Preferences::SetInt(PRIVACE_AGREED_KEY, 1);
  // Saved at once, so the answer does not depend on a later save.
  Engine::Preferences::Save();
  Log::Information("[PrivacyGate] 玩家已同意隐私协议");
}

}  // namespace Quarn::GameFramework::SDK
