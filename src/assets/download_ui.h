#pragma once

#include <string>

#include "engine/tasks/task.h"

/// What the player sees of the downloads. A start-up may have neither a loading screen nor a system
/// popup.
namespace Quarn::GameFramework::DownloadUi {

// Without a loading screen these do nothing.
void ShowProgress();
void SetProgress(float value, float seconds);
void SetProgressText(const std::string& text);

/// Logs `failure` as an error and asks the player, in the popup of storage where `kind` is a
/// storage error's and in that of the update otherwise. False means quit, which has then been
/// requested. Without a system popup it throws `failure` instead of asking: a storage error, or a
/// web-request error.
Engine::Task<bool> ShowErrorPopup(std::string failure,
                                  Engine::ErrorKind kind = Engine::ErrorKind::WebRequest);

}  // namespace Quarn::GameFramework::DownloadUi
