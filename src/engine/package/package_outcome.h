#pragma once

#include <string>

#include "engine/tasks/task.h"

namespace Engine {

/// How an operation on a resource package ended. Awaiting one never fails; its outcome may.
struct PackageOutcome {
  std::string operation;
  bool succeeded = true;
  std::string error;
  ErrorKind errorKind = ErrorKind::General;
};

inline Task<PackageOutcome> OutcomeOf(std::string operation, Task<> work) {
  const std::optional<Error> failure = co_await FailureOf(std::move(work));
  co_return PackageOutcome{std::move(operation), !failure, failure ? failure->Message() : "",
                           failure ? failure->Kind() : ErrorKind::General};
}

}  // namespace Engine
