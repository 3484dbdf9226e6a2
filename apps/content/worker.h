#pragma once

#include <span>
#include <string>

namespace Quarn::Content {

/// One job of `quarn-content-worker`, named by its first argument and given the rest. It reads
/// what it works on from standard input and writes its answer to standard output. It returns 0
/// when it was done; otherwise it throws, and the worker writes the error on standard error.
struct WorkerJob {
  const char* name;
  int (*run)(std::span<const std::string> arguments);
};

/// The jobs that the worker knows.
std::span<const WorkerJob> WorkerJobs();

/// All that a job's standard input holds.
std::string ReadStandardInput();

}  // namespace Quarn::Content
