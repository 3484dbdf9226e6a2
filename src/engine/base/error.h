#pragma once

#include <exception>
#include <source_location>
#include <string>

#include "engine/base/enum_names.h"

namespace Engine {

enum class ErrorKind {
  General,
  NullReference,
  Argument,
  OutOfRange,
  MissingKey,
  DuplicateKey,
  InvalidCast,
  InvalidOperation,
  NotSupported,
  Format,
  Content,
  FileNotFound,
  Io,
  /// A write that the device has no room for.
  Storage,
  WebRequest,
  Cancelled,
};
ENGINE_ENUM_NAMES(ErrorKind, General, NullReference, Argument, OutOfRange, MissingKey, DuplicateKey,
                  InvalidCast, InvalidOperation, NotSupported, Format, Content, FileNotFound, Io,
                  Storage, WebRequest, Cancelled);

/// What every failure is thrown as: a kind, a message and the place that threw it.
class Error : public std::exception {
 public:
  Error(ErrorKind kind, std::string message,
        std::source_location site = std::source_location::current());

  ErrorKind Kind() const { return kind_; }
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  /// The kind and the message: "MissingKeyError: ...".
  std::string Summary() const;
  /// The throw site, as one line of a stack trace.
  std::string Trace() const;
  /// The summary, then the trace.
  std::string FullText() const;

 private:
  ErrorKind kind_;
  std::string message_;
  std::source_location site_;
};

/// Inside `catch (...)`: the caught exception as an `Error`, whatever type was thrown.
Error CaughtError(std::source_location site = std::source_location::current());

[[noreturn]] void ThrowOutOfRange(long long index, std::size_t size, std::source_location site);

/// `list[index]`, or an out-of-range error.
template <class List>
decltype(auto) At(List& list, long long index,
                  std::source_location site = std::source_location::current()) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    ThrowOutOfRange(index, list.size(), site);
  }
  return list[static_cast<std::size_t>(index)];
}

/// `*pointer`, or a null-reference error that says `what` is missing.
template <class Pointer>
decltype(auto) Require(Pointer&& pointer, std::string_view what,
                       std::source_location site = std::source_location::current()) {
  if (!pointer) throw Error(ErrorKind::NullReference, std::string(what) + " is missing", site);
  return *pointer;
}

}  // namespace Engine
