/*
 * Measures peak resident memory by resetting the kernel's high-water mark and comparing it before
 * and after an action.
 */
#include "support/memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace Testing {
namespace {

/// A field of /proc/self/status, in bytes.
std::int64_t StatusBytes(const std::string& field) {
  std::ifstream file("/proc/self/status");
  for (std::string line; std::getline(file, line);) {
    // The field is in kB, so a line with 2048 gives 2097152 bytes; stoll skips the blanks and
    // stops at the unit.
    if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1)) << 10;
  }
  ADD_FAILURE() << "no " << field << " in /proc/self/status";
  return 0;
}

}  // namespace

std::int64_t PeakGrowth(const std::function<void()>& action) {
  constexpr std::int64_t kMiB = 1 << 20;
  const std::int64_t earlierPeak = StatusBytes("VmHWM");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const std::int64_t before = StatusBytes("VmHWM");
  // An unchanged peak more than 1 MiB above current use shows that the reset had no effect.
  if (before == earlierPeak && before > StatusBytes("VmRSS") + kMiB) {
    ADD_FAILURE() << "the kernel keeps the earlier peak of resident memory";
  }
  action();
  return StatusBytes("VmHWM") - before;
}

}  // namespace Testing
