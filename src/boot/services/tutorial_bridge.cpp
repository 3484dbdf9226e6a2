#include "boot/services/tutorial_bridge.h"

#include "engine/base/error.h"

namespace Quarn::GameFramework {

std::shared_ptr<TutorialBridge> TutorialBridge::Instance;

void TutorialBridge::Send(const std::string& kind, const std::string& argument) {
  if (!Instance) return;
  const auto send = Instance->SendMessage;  // the tutorial may remove its bridge when it hears this
  if (!send) throw Engine::Error(Engine::ErrorKind::NullReference, "SendMessage is not set");
  send(kind, argument);
}

}  // namespace Quarn::GameFramework
