#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"

namespace Quarn::Content {

/// What a child of the publisher may take. The limits of processor time and address space are set
/// in the child before its program starts; the clock is kept by the parent, which stops the
/// child's whole process group past it. A program of this build with the sanitizers, whose shadow
/// memory needs more address space than any limit, has its resident memory watched instead, and
/// three times the time, since it runs that much slower.
struct ChildLimits {
  double seconds = 20;
  int cpuSeconds = 10;
  std::int64_t bytes = std::int64_t{1} << 30;
  /// Of what the child writes, only the start is kept.
  std::size_t outputKept = std::size_t{256} << 20;
};

/// How a child ended, and what it wrote.
struct ChildResult {
  /// False when the program could not be run at all.
  bool started = false;
  /// It ran past the clock, or past its memory where the address space cannot be limited.
  bool stoppedByClock = false;
  bool stoppedForMemory = false;
  /// Its exit code, when it exited.
  int exitCode = -1;
  /// The signal that ended it, or 0.
  int signal = 0;
  /// The start of its standard output, and of its standard error.
  std::string output;
  std::string errors;

  bool Succeeded() const { return started && signal == 0 && exitCode == 0; }
  /// Why a child that did not succeed failed, for a line that begins "... " + `doing`: "drawing it
  /// took more than 20 s", "drawing it ended with signal 11 (Segmentation fault)", or what it
  /// wrote on its standard error.
  std::string Failure(const std::string& doing, const ChildLimits& limits) const;
  /// As `Failure`, but of a child that ended by itself with words on its standard error, only
  /// their last line, after "`doing` failed: ": where the engine's notes, the system's loader or a
  /// sanitizer write first, the last line tells what it was.
  std::string FailureInLastLine(const std::string& doing, const ChildLimits& limits) const;
};

/// Runs `arguments` (a program found on the PATH or a path, then its arguments) without a shell,
/// within `limits`, giving it `input` on its standard input. No descriptor of this process reaches
/// it but its three standard ones.
ChildResult RunChild(const std::vector<std::string>& arguments, std::string_view input,
                     const ChildLimits& limits);

/// The publisher's worker, `quarn-content-worker`, which lies beside the running program. It does
/// the work that its libraries cannot stop once begun, so that the publisher can stop it.
Engine::Path WorkerProgram();

}  // namespace Quarn::Content
