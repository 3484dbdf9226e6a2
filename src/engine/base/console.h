#pragma once

#include <functional>
#include <string>

#include "engine/base/error.h"
#include "engine/base/event.h"

namespace Engine {

enum class LogType { Log, Warning, Error, Exception };
ENGINE_ENUM_NAMES(LogType, Log, Warning, Error, Exception);

/// The engine's console: lines on the terminal, and listeners that see them. Any thread may use it.
namespace Console {

using Listener =
    std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

void Log(const std::string& message);
void Warning(const std::string& message);
void Error(const std::string& message);
void Exception(const Engine::Error& error);

/// A listener runs on the thread that wrote the line.
ListenerId AddListener(Listener listener);
void RemoveListener(ListenerId id);

}  // namespace Console

/// Calls out to code whose failure must not stop the caller; the failure goes to the console.
template <class Call>
void CallGuarded(Call&& call, std::source_location site = std::source_location::current()) {
  try {
    call();
  } catch (...) {
    Console::Exception(CaughtError(site));
  }
}

}  // namespace Engine
