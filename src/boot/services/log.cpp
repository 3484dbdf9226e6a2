/*
 * Turns log calls into events and hands each first to the console and then to the configured sink.
 * Lines that others write to the console come in through FromConsole and go to the sink alone. A
 * flag for each thread tells the two apart, so the logger's own console output is not taken in
 * again.
 */
#include "boot/services/log.h"

#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"
#include "engine/host/time.h"

namespace Quarn::GameFramework {
namespace {

std::atomic<LogLevel> minimumLevel = LogLevel::Debug;
// Guards configuredSink only; the level is atomic and is read without it.
std::mutex mutex;
std::shared_ptr<LogSink> configuredSink;
/// While the logger writes an event to the console, whose listeners hear it.
thread_local bool writingToConsole = false;

// Returns a copy, so Emit runs outside the lock and the sink stays alive even if Configure
// replaces it meanwhile.
std::shared_ptr<LogSink> CurrentSink() {
  const std::scoped_lock lock(mutex);
  return configuredSink;
}

std::string FillTemplate(const LogEvent& event, bool quoteTexts) {
  // Without values the text is not parsed, so a message holding raw JSON keeps its braces.
  if (event.values.empty()) return std::string(event.messageTemplate);
  int nextNamed = 0;
  const auto fill = [&](std::string_view name, std::string_view format) {
    // A numbered hole picks its value directly, and a named one takes the next in order. "{item} x
    // {n}" with "key" and 3 gives: key x 3, with key in quotes if quoteTexts is set.
    const std::optional<int> number = Engine::ParseInt(name);
    const Engine::FormatArg& value = Engine::At(event.values, number ? *number : nextNamed++);
    return quoteTexts && value.IsText() ? '"' + value.Text() + '"' : value.Text(format);
  };
  try {
    return Engine::FillHoles(event.messageTemplate, fill);
  } catch (const Engine::Error&) {
    // Logging never fails: a template that does not fit its values is written as it stands.
    return std::string(event.messageTemplate);
  }
}

void EmitToConsole(const LogEvent& event) {
  // Indexed by the level's number, so the order must follow LogLevel.
  static constexpr std::array kTags = {"VRB", "DBG", "INF", "WRN", "ERR", "FTL"};
  const std::string line = Engine::Format(
      "[{0}] {1}", Engine::At(kTags, static_cast<int>(event.level)), event.Render(false));
  // The former value is put back, even after a throw. A listener that logs in turn therefore does
  // not clear the flag while the outer write is still running.
  const bool nested = std::exchange(writingToConsole, true);
  const Engine::ScopeGuard done([&] { writingToConsole = nested; });
  if (event.level >= LogLevel::Error) {
    Engine::Console::Error(line);
  } else if (event.level == LogLevel::Warning) {
    Engine::Console::Warning(line);
  } else {
    Engine::Console::Log(line);
  }
}

}  // namespace

std::string LogEvent::Render(bool quoteTexts) const {
  return RenderMessage(quoteTexts) + RenderError();
}

std::string LogEvent::RenderMessage(bool quoteTexts) const {
  return FillTemplate(*this, quoteTexts);
}

std::string LogEvent::RenderError() const { return error ? "\n" + error->FullText() : ""; }

void Log::Write(LogLevel level, std::string_view message, const Engine::FormatArgs& values,
                const Engine::Error* error) {
  if (level < minimumLevel) return;
  const LogEvent event{Engine::Time::Wall(), level, message, values, error};
  EmitToConsole(event);
  if (const std::shared_ptr<LogSink> sink = CurrentSink()) sink->Emit(event);
}

void Log::FromConsole(LogLevel level, const std::string& line) {
  // Without the flag, a line from Write would reach the sink twice.
  if (level < minimumLevel || writingToConsole) return;
  const LogEvent event{Engine::Time::Wall(), level, line, {}, nullptr};
  if (const std::shared_ptr<LogSink> sink = CurrentSink()) sink->Emit(event);
}

void Log::Configure(LogLevel minimum, std::shared_ptr<LogSink> sink) {
  minimumLevel = minimum;
  const std::scoped_lock lock(mutex);
  // The old sink moves into the parameter, which outlives the lock, so if this was its last owner
  // it is destroyed after the mutex is released.
  configuredSink.swap(sink);
}

// Only the sink is let go; the level stays and Write still reaches the console.
void Log::CloseAndFlush() { Configure(minimumLevel, nullptr); }

}  // namespace Quarn::GameFramework
