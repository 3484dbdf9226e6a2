#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "boot/services/log.h"
#include "engine/base/files.h"
#include "engine/base/own_folder.h"

namespace Quarn::GameFramework {

/// Appends events, unbuffered, to "name.log", and syncs it to disk every second. A full file is
/// continued in "name_001.log" and so on, and the oldest of these go. A line too long for a file of
/// its own has its message, and if need be its error, cut, each saying how many bytes of it were
/// left out.
class LogFileSink : public LogSink {
 public:
  static constexpr std::uintmax_t kFileSizeLimit = 10'485'760;
  static constexpr std::size_t kFilesKept = 5;

  /// Continues the newest file called `name` in `folder`, which it reaches through the folder's
  /// descriptor alone. One that cannot be opened is an I/O error. What stands in the place of a
  /// file of its own and is not one is removed first.
  LogFileSink(Engine::OwnFolder folder, std::string name);
  ~LogFileSink() override;

  /// A failure to write is reported on the console, once.
  void Emit(const LogEvent& event) override;

  const Engine::OwnFolder& Folder() const { return folder_; }

 private:
  Engine::Path FileOf(int sequence) const;
  /// Those of the files on disk, rising.
  std::vector<int> Sequences() const;
  void Open(int sequence);
  void Append(std::string_view line);
  void SyncEverySecond(const std::stop_token& stop);

  Engine::OwnFolder folder_;
  Engine::Path path_;
  std::mutex mutex_;
  int file_ = -1;
  int sequence_ = 0;
  std::uintmax_t size_ = 0;
  bool unsynced_ = false;
  bool failed_ = false;
  std::jthread syncer_;
};

}  // namespace Quarn::GameFramework
