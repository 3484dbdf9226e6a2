#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

/// One of the project's programs, running as a process of its own and without a display. It is
/// killed if it outlives this object.
class Process {
 public:
  /// `program` lies beside the tests: "quarn-player".
  Process(const std::string& program, std::vector<std::string> arguments);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  pid_t Id() const { return id_; }

  /// Reads on until it has written `text`. False if it ends, is silent for two minutes, or has
  /// not written it `within` that time, first; and then it is killed unless it ended.
  bool WaitForOutput(const std::string& text,
                     std::optional<std::chrono::milliseconds> within = std::nullopt);
  void Signal(int signal) const;
  /// Its exit code, or 128 plus the signal that killed it.
  int WaitForExit();

  /// What has been read of its standard output and error.
  const std::string& Output() const { return output_; }

 private:
  bool ReadMore(std::chrono::milliseconds patience);

  pid_t id_ = 0;
  int pipe_ = -1;
  std::optional<int> exitCode_;
  std::string output_;
};

}  // namespace Testing
