#pragma once

#include <string>

/// Small values kept from launch to launch in "preferences.json" of the data folder. A file that
/// cannot be understood is set aside with a warning, and the defaults apply.
namespace Engine::Preferences {

/// A key that is absent, or that holds the other kind, answers `fallback`.
int GetInt(const std::string& key, int fallback = 0);
std::string GetString(const std::string& key, const std::string& fallback = {});

void SetInt(const std::string& key, int value);
void SetString(const std::string& key, const std::string& value);

/// Writes what has changed; shutdown does so too. A failure is an I/O error.
void Save();

}  // namespace Engine::Preferences
