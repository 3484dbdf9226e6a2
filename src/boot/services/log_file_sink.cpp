#include "boot/services/log_file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework {

using Engine::Format;

namespace {

/// The text cut where it must be for it and a note of what was left out to fit in `room` bytes.
/// The cut falls between two characters.
std::string Cut(std::string_view text, std::size_t room) {
  if (text.size() <= room) return std::string(text);
  const auto note = [](std::size_t leftOut) { return Format(" … [{0} bytes left out]", leftOut); };
  // The note of a shorter cut is no longer.
  std::size_t kept = room - std::min(room, note(text.size()).size());
  // A character has at most three bytes after its first; past them the text is not UTF-8 there,
  // and the cut stays where it was.
  const auto follows = [&](std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  const std::size_t full = kept;
  while (kept > 0 && full - kept < 3 && follows(kept)) --kept;
  if (follows(kept)) kept = full;
  return std::string(text.substr(0, kept)) + note(text.size() - kept);
}

/// The line of the event, cut to fit in `limit` bytes. Its time, level and line end stay whole. The
/// text of its error may take half the room, or more where the message needs less, and the message
/// takes what is left, so that a long message does not cost the error.
std::string LineOf(const LogEvent& event, std::uintmax_t limit) {
  const std::string head = Format("{0:yyyy-MM-dd HH:mm:ss.fff} [{1}] ", event.time, event.level);
  std::string message = event.RenderMessage(true);
  std::string error = event.RenderError();
  const std::size_t room = limit - head.size() - 1;
  if (message.size() + error.size() > room) {
    error = Cut(error, std::max(room / 2, room - std::min(room, message.size())));
    message = Cut(message, room - error.size());
  }
  return head + message + error + "\n";
}

}  // namespace

LogFileSink::LogFileSink(Engine::OwnFolder folder, std::string name)
    : folder_(std::move(folder)), path_(folder_.Where() / name) {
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
  const std::string line = LineOf(event, kFileSizeLimit);
  std::unique_lock lock(mutex_);
  try {
    if (size_ > 0 && size_ + line.size() > kFileSizeLimit) Open(sequence_ + 1);
    Append(line);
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
  for (const Engine::OwnFolder::Entry& entry : folder_.Entries()) {
    const Engine::Path name = entry.name;
    const int sequence =
        Engine::ParseInt(Engine::Split(name.stem().string(), '_').back()).value_or(0);
    if (name == FileOf(sequence).filename()) sequences.push_back(sequence);
  }
  std::ranges::sort(sequences);
  return sequences;
}

void LogFileSink::Open(int sequence) {
  const int file = folder_.OpenForWriting(FileOf(sequence).filename(), O_APPEND);
  if (file_ >= 0) close(file_);
  file_ = file;
  sequence_ = sequence;
  size_ = std::max<off_t>(lseek(file_, 0, SEEK_END), 0);

  const std::vector<int> sequences = Sequences();
  for (std::size_t i = 0; i + kFilesKept < sequences.size(); ++i) {
    folder_.Remove(FileOf(sequences[i]).filename());
  }
}

// A write cut short goes on with the rest, so that what stops it, such as a full storage, is told.
void LogFileSink::Append(std::string_view line) {
  unsynced_ = true;
  size_ += line.size();
  while (!line.empty()) {
    const ssize_t written = write(file_, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      throw Engine::IoError("write the log file", FileOf(sequence_), written < 0 ? errno : EIO);
    }
    line.remove_prefix(written);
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
