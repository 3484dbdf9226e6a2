/*
 * Prints each message to the terminal and then passes it to the listeners. The public logging
 * functions go through Write, and one mutex guards the listener list.
 */
#include "engine/base/console.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Engine::Console {
namespace {

using Listeners = Event<const std::string&, const std::string&, LogType>;

std::mutex mutex;
Listeners listeners;

void Print(LogType type, const std::string& text) {
  std::FILE* stream = type == LogType::Log ? stdout : stderr;
  const std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

void Write(LogType type, const std::string& message, const std::string& stackTrace = {}) {
  // Listeners are called from a copy, after the lock is released. The mutex is not recursive, so a
  // listener that logs or removes itself under the lock would deadlock.
  Listeners toCall;
  {
    const std::scoped_lock lock(mutex);
    Print(type, stackTrace.empty() ? message : message + "\n" + stackTrace);
    toCall = listeners;
  }
  try {
    toCall.Raise(message, stackTrace, type);
  } catch (...) {
    // Goes to Print rather than Write, so a failing listener is not called again about its own
    // failure.
    Print(LogType::Exception, CaughtError().FullText());
  }
}

}  // namespace

void Log(const std::string& message) { Write(LogType::Log, message); }

void Warning(const std::string& message) { Write(LogType::Warning, message); }

void Error(const std::string& message) { Write(LogType::Error, message); }

void Exception(const Engine::Error& error) {
  Write(LogType::Exception, error.Summary(), error.Trace());
}

ListenerId AddListener(Listener listener) {
  const std::scoped_lock lock(mutex);
  return listeners.Add(std::move(listener));
}

void RemoveListener(ListenerId id) {
  const std::scoped_lock lock(mutex);
  listeners.Remove(id);
}

}  // namespace Engine::Console
