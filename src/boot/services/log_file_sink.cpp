#include "boot/services/log_file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework {

using Engine::Error;
using Engine::ErrorKind;
using Engine::Format;

namespace {

/// The line cut where it must be for the whole to fit in `limit` bytes, with a note of what was
/// left out in place of the rest. The cut falls between two characters.
std::string FitWithin(std::string line, std::uintmax_t limit) {
  if (line.size() <= limit) return line;
  const auto note = [](std::size_t leftOut) {
    return Format(" … [{0} bytes left out]\n", leftOut);
  };
  const std::size_t text = line.size() - 1;      // without its line end
  std::size_t kept = limit - note(text).size();  // the note of a shorter cut is no longer
  while (kept > 0 && (static_cast<unsigned char>(line[kept]) & 0xC0) == 0x80) --kept;
  line.resize(kept);
  return line + note(text - kept);
}

}  // namespace

LogFileSink::LogFileSink(Engine::Path path) : path_(std::move(path)) {
  const std::vector<int> sequences = Sequences();
  Open(sequences.empty() ? 0 : sequences.back());
  syncer_ = std::jthread([this](const std::stop_token& stop) { SyncEverySecond(stop); });
}

LogFileSink::~LogFileSink() {
  syncer_ = {};
  fsync(file_);
  close(file_);
}

void LogFileSink::Emit(const LogEvent& event) {
  std::string line = Format("{0:yyyy-MM-dd HH:mm:ss.fff} [{1}] {2}\n", event.time, event.level,
                            event.Render(true));
  std::unique_lock lock(mutex_);
  try {
    if (size_ > 0 && size_ + line.size() > kFileSizeLimit) Open(sequence_ + 1);
    Append(FitWithin(std::move(line), kFileSizeLimit));
  } catch (...) {
    const bool firstFailure = !std::exchange(failed_, true);
    lock.unlock();  // a listener of the console may log
    if (firstFailure) Engine::Console::Error(Engine::CaughtError().Message());
  }
}

Engine::Path LogFileSink::FileOf(int sequence) const {
  if (sequence == 0) return path_;
  return path_.parent_path() /
         Format("{0}_{1:D3}{2}", path_.stem().string(), sequence, path_.extension().string());
}

std::vector<int> LogFileSink::Sequences() const {
  std::vector<int> sequences;
  for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path())) {
    const int sequence =
        Engine::ParseInt(Engine::Split(entry.path().stem().string(), '_').back()).value_or(0);
    if (entry.path() == FileOf(sequence)) sequences.push_back(sequence);
  }
  std::ranges::sort(sequences);
  return sequences;
}

void LogFileSink::Open(int sequence) {
  const int file = open(FileOf(sequence).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) throw Error(ErrorKind::Io, "cannot open the log file " + FileOf(sequence).string());
  if (file_ >= 0) close(file_);
  file_ = file;
  sequence_ = sequence;
  size_ = std::max<off_t>(lseek(file_, 0, SEEK_END), 0);

  const std::vector<int> sequences = Sequences();
  for (std::size_t i = 0; i + kFilesKept < sequences.size(); ++i) {
    unlink(FileOf(sequences[i]).c_str());
  }
}

void LogFileSink::Append(std::string_view line) {
  unsynced_ = true;
  size_ += line.size();
  if (write(file_, line.data(), line.size()) != std::ssize(line)) {
    throw Error(ErrorKind::Io, "cannot write the log file " + FileOf(sequence_).string());
  }
}

void LogFileSink::SyncEverySecond(const std::stop_token& stop) {
  std::condition_variable_any onlyStopWakes;
  while (!stop.stop_requested()) {
    std::unique_lock lock(mutex_);
    onlyStopWakes.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
    if (!std::exchange(unsynced_, false)) continue;
    // On a descriptor of its own, so that no frame waits for the disk in order to log.
    const int file = dup(file_);
    lock.unlock();
    fsync(file);
    close(file);
  }
}

}  // namespace Quarn::GameFramework
