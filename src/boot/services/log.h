#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"

namespace Quarn::GameFramework {

enum class LogLevel { Verbose, Debug, Information, Warning, Error, Fatal };
ENGINE_ENUM_NAMES(LogLevel, Verbose, Debug, Information, Warning, Error, Fatal);

/// One call of the logger, as its sinks receive it.
struct LogEvent {
  Engine::DateTime time;
  LogLevel level;
  std::string_view messageTemplate;
  const Engine::FormatArgs& values;
  /// May be null.
  const Engine::Error* error;

  /// The message with its holes filled, and then the error's full text on lines of its own.
  std::string Render(bool quoteTexts) const;
  /// The message with its holes filled, alone.
  std::string RenderMessage(bool quoteTexts) const;
  /// The error's full text on lines of its own, after a line end; empty without an error.
  std::string RenderError() const;
};

/// Where log events go. `Emit` is called from any thread.
class LogSink {
 public:
  virtual ~LogSink() = default;

  virtual void Emit(const LogEvent& event) = 0;
};

/// The structured logger of the process; any thread may call it. Until `LogMgr` has set it up it
/// writes to the console only.
///
/// The values fill the message's holes: named ones ("version={Ver}") in order, numbered ones by
/// number. The log file shows text values in quotes; to keep them plain, pass the result of
/// `Engine::Format`. A message without values is written as it stands, braces and all.
namespace Log {

void Write(LogLevel level, std::string_view message, const Engine::FormatArgs& values = {},
           const Engine::Error* error = nullptr);

template <class... Values>
void Debug(std::string_view message, const Values&... values) {
  Write(LogLevel::Debug, message, {Engine::FormatArg(values)...});
}

template <class... Values>
void Information(std::string_view message, const Values&... values) {
  Write(LogLevel::Information, message, {Engine::FormatArg(values)...});
}

template <class... Values>
void Warning(std::string_view message, const Values&... values) {
  Write(LogLevel::Warning, message, {Engine::FormatArg(values)...});
}

template <class... Values>
void Error(std::string_view message, const Values&... values) {
  Write(LogLevel::Error, message, {Engine::FormatArg(values)...});
}

template <class... Values>
void Fatal(std::string_view message, const Values&... values) {
  Write(LogLevel::Fatal, message, {Engine::FormatArg(values)...});
}

/// A line that the engine wrote to the console, for the sink alone since the console has it. The
/// lines that the logger itself writes to the console are not taken again.
void FromConsole(LogLevel level, const std::string& line);

/// From now on events of `minimum` and above go to the console and to `sink`.
void Configure(LogLevel minimum, std::shared_ptr<LogSink> sink);
/// Flushes and closes the log file. Later events reach the console only.
void CloseAndFlush();

}  // namespace Log
}  // namespace Quarn::GameFramework
