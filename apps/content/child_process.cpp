#include "content/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "engine/base/text.h"

namespace Quarn::Content {
namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// The sanitizers reserve terabytes of address space for their shadow, so a program of this build
// that has them cannot live within a limit of it; its resident memory is watched instead.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kSanitizedSlowdown = 3;

// The programs of this build lie beside the running one.
bool IsOfThisBuild(const std::string& program) {
  return Path(program).parent_path() == WorkerProgram().parent_path();
}

constexpr std::size_t kErrorsKept = 64 * 1024;

// The descriptor on which the child says why its program did not start.
constexpr int kStartReport = 3;

std::int64_t ResidentBytes(pid_t process) {
  std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
  std::int64_t pages = 0;
  std::int64_t resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

/// A descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Take(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Ends {
  Descriptor read;
  Descriptor write;
};

void MakePipe(Ends& ends) {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw Error(ErrorKind::Io, "cannot make a pipe");
  ends.read.Take(fds[0]);
  ends.write.Take(fds[1]);
}

// A socket in place of a pipe for the child's input, so that writing to a child that has gone
// fails rather than raising SIGPIPE in this process.
void MakeInputChannel(Ends& ends) {
  std::array<int, 2> fds{};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds.data()) != 0) {
    throw Error(ErrorKind::Io, "cannot make a socket pair");
  }
  ends.read.Take(fds[0]);
  ends.write.Take(fds[1]);
  shutdown(fds[0], SHUT_WR);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void StartIn(char* const* argv, const ChildLimits& limits, bool limitAddressSpace,
                          int input, int output, int errors, int report) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const auto seconds = static_cast<rlim_t>(limits.cpuSeconds);
  // Past the soft limit it gets SIGXCPU, and a second later SIGKILL.
  const rlimit cpu{seconds, seconds + 1};
  const auto bytes = static_cast<rlim_t>(limits.bytes);
  const rlimit memory{bytes, bytes};
  const rlimit noCore{0, 0};
  const bool limited = setrlimit(RLIMIT_CPU, &cpu) == 0 && setrlimit(RLIMIT_CORE, &noCore) == 0 &&
                       (!limitAddressSpace || setrlimit(RLIMIT_AS, &memory) == 0);
  int failure = errno;
  if (limited && dup2(input, STDIN_FILENO) >= 0 && dup2(output, STDOUT_FILENO) >= 0 &&
      dup2(errors, STDERR_FILENO) >= 0 && dup2(report, kStartReport) >= 0 &&
      fcntl(kStartReport, F_SETFD, FD_CLOEXEC) == 0 && close_range(kStartReport + 1, ~0U, 0) == 0) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(argv[0], argv);
  }
  failure = errno;
  std::ignore = write(kStartReport, &failure, sizeof failure);
  // Straight to the kernel: what a library or a sanitizer would do at exit, such as a search for
  // leaks through a copy of the whole parent, is not this process's to do.
  syscall(SYS_exit_group, 127);
  __builtin_unreachable();
}

void Append(std::string& to, const char* bytes, std::size_t count, std::size_t kept, bool& cut) {
  const std::size_t room = kept - std::min(kept, to.size());
  if (count > room) cut = true;
  to.append(bytes, std::min(count, room));
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& arguments, std::string_view input,
                     const ChildLimits& limits) {
  if (arguments.empty()) throw Error(ErrorKind::Argument, "no program to run");
  Ends in;
  Ends out;
  Ends err;
  Ends report;
  MakeInputChannel(in);
  MakePipe(out);
  MakePipe(err);
  MakePipe(report);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const bool sanitizedChild = kSanitized && IsOfThisBuild(arguments.front());
  const bool limitAddressSpace = !sanitizedChild;
  // The sanitizers make a program a few times slower, and it is given as much more time, so that
  // what passes the limits in a release build passes in theirs. Lines name the limits as given.
  ChildLimits applied = limits;
  if (sanitizedChild) {
    applied.seconds *= kSanitizedSlowdown;
    applied.cpuSeconds *= kSanitizedSlowdown;
  }
  const pid_t child = fork();
  if (child < 0) throw Error(ErrorKind::Io, "cannot start a process");
  if (child == 0) {
    StartIn(argv.data(), applied, limitAddressSpace, in.read.Get(), out.write.Get(),
            err.write.Get(), report.write.Get());
  }
  // The group is made on both sides, so that a kill right away reaches it.
  setpgid(child, child);
  in.read.Close();
  out.write.Close();
  err.write.Close();
  report.write.Close();
  fcntl(in.write.Get(), F_SETFL, O_NONBLOCK);

  ChildResult result;
  bool outputCut = false;
  bool errorsCut = false;
  std::size_t written = 0;
  if (input.empty()) in.write.Close();
  const Clock::time_point deadline =
      Clock::now() +
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(applied.seconds));
  const std::int64_t inherited = limitAddressSpace ? 0 : ResidentBytes(child);
  while (out.read.IsOpen() || err.read.IsOpen()) {
    std::array<pollfd, 3> waits{{{.fd = out.read.Get(), .events = POLLIN},
                                 {.fd = err.read.Get(), .events = POLLIN},
                                 {.fd = in.write.Get(), .events = POLLOUT}}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const int timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 50));
    if (poll(waits.data(), waits.size(), timeout) < 0 && errno != EINTR) break;
    std::array<char, 64 * 1024> block{};
    for (int which = 0; which < 2; ++which) {
      if (waits[which].revents == 0) continue;
      Descriptor& from = which == 0 ? out.read : err.read;
      const ssize_t count = read(from.Get(), block.data(), block.size());
      if (count > 0) {
        if (which == 0) {
          Append(result.output, block.data(), count, limits.outputKept, outputCut);
        } else {
          Append(result.errors, block.data(), count, kErrorsKept, errorsCut);
        }
      } else if (count == 0 || errno != EINTR) {
        from.Close();
      }
    }
    if (waits[2].revents != 0 && in.write.IsOpen()) {
      const ssize_t count = send(in.write.Get(), input.data() + written, input.size() - written,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
      if (count > 0) written += count;
      if ((count < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        in.write.Close();
      }
    }
    if (Clock::now() >= deadline) {
      result.stoppedByClock = true;
    } else if (!limitAddressSpace && ResidentBytes(child) - inherited > limits.bytes) {
      result.stoppedForMemory = true;
    }
    if (result.stoppedByClock || result.stoppedForMemory || outputCut) break;
  }
  in.write.Close();
  out.read.Close();
  err.read.Close();
  int status = 0;
  bool ended = false;
  if (!result.stoppedByClock && !result.stoppedForMemory && !outputCut) {
    // It has closed its outputs, and may take a moment to end.
    while (!ended && Clock::now() < deadline) {
      const pid_t waited = waitpid(child, &status, WNOHANG);
      ended = waited == child || (waited < 0 && errno != EINTR);
      if (!ended) usleep(1000);
    }
    result.stoppedByClock = !ended;
  }
  // Whatever is left of its group goes with it.
  kill(-child, SIGKILL);
  while (!ended && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  result.started = read(report.read.Get(), &failure, sizeof failure) != sizeof failure;
  if (!result.started) result.errors = std::strerror(failure);
  if (outputCut) {
    result.errors = Format("it wrote more than {0} MiB", limits.outputKept >> 20);
    result.exitCode = -1;
    return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string ChildResult::Failure(const std::string& doing, const ChildLimits& limits) const {
  if (!started) return Format("{0} could not start: {1}", doing, errors);
  if (stoppedByClock) return Format("{0} took more than {1} s", doing, limits.seconds);
  if (stoppedForMemory) {
    return Format("{0} took more than {1} MiB", doing, limits.bytes >> 20);
  }
  // Past the soft limit of processor time comes SIGXCPU, and past the hard one SIGKILL.
  if (signal == SIGXCPU || signal == SIGKILL) {
    return Format("{0} took more than {1} s of the processor", doing, limits.cpuSeconds);
  }
  if (signal != 0) {
    return Format("{0} ended with signal {1} ({2})", doing, signal, strsignal(signal));
  }
  const std::string said = Trim(errors);
  if (!said.empty()) return said;
  return Format("{0} failed with exit code {1}", doing, exitCode);
}

std::string ChildResult::FailureInLastLine(const std::string& doing,
                                           const ChildLimits& limits) const {
  if (started && signal == 0 && !stoppedByClock && !stoppedForMemory) {
    const std::vector<std::string> lines = SplitLines(Trim(errors));
    if (!lines.empty() && !Trim(lines.back()).empty()) {
      return Format("{0} failed: {1}", doing, Trim(lines.back()));
    }
  }
  return Failure(doing, limits);
}

Engine::Path WorkerProgram() {
  std::error_code failed;
  const Path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) throw Error(ErrorKind::Io, "cannot find the running program");
  return self.parent_path() / "quarn-content-worker";
}

}  // namespace Quarn::Content
