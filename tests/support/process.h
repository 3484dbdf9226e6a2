#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

/// One of the project's programs, running as a process of its own and without a display. It is
/// killed if it outlives this object, or passes one of its limits.
class Process {
 public:
  struct Options {
    /// It is killed once it writes nothing for this long, or has run this long in all.
    std::chrono::milliseconds silence{120'000};
    std::chrono::milliseconds lifetime = std::chrono::milliseconds::max();
    /// It sees the display, as a test run by hand does.
    bool display = false;
    /// It leads a process group of its own, so that its signals and its kill reach the processes
    /// that it starts as well.
    bool group = false;
  };

  /// `program` lies beside the tests ("quarn-player"), unless it is a path from the root.
  Process(const std::string& program, std::vector<std::string> arguments);
  Process(const std::string& program, std::vector<std::string> arguments, const Options& options);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  pid_t Id() const { return id_; }

  /// Reads on until it has written `text`. False if it ends, or passes a limit, first.
  bool WaitForOutput(const std::string& text);
  /// Reads what it writes next. False once it has ended, or has been killed for passing a limit.
  bool ReadMore();
  void Signal(int signal) const;
  /// Its exit code, or 128 plus the signal that killed it.
  int WaitForExit();
  enum class Limit { None, Silence, Lifetime };
  /// The limit for which it was killed, if any.
  Limit PassedLimit() const { return passedLimit_; }

  /// What has been read of its standard output and error.
  const std::string& Output() const { return output_; }
  /// Takes what has been read so far, so that a long run holds only what is yet to be used.
  std::string TakeOutput() { return std::exchange(output_, {}); }

 private:
  /// Whether `fd` is ready to read within the limits.
  bool WaitFor(int fd) const;
  void KillForALimit();

  Options options_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  pid_t id_ = 0;
  int pipe_ = -1;
  Limit passedLimit_ = Limit::None;
  std::optional<int> exitCode_;
  std::string output_;
};

}  // namespace Testing
