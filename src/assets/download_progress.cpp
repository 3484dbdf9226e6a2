#include "assets/download_progress.h"

#include <algorithm>

#include "assets/download_ui.h"
#include "engine/base/format.h"
#include "engine/tasks/waits.h"

namespace Quarn::GameFramework {
namespace {

constexpr double kMebibyte = 1 << 20;
constexpr int kSampleMilliseconds = 500;
constexpr int kFillMilliseconds = 100;

struct Sample {
  std::int64_t bytes = 0;
  double time = Engine::Time::Real();

  double SpeedSince(const Sample& earlier) const {
    const auto gained = static_cast<double>(std::max<std::int64_t>(bytes - earlier.bytes, 0));
    return time > earlier.time ? gained / (time - earlier.time) : 0;
  }
};

Engine::Task<> MoveBar(float value, int milliseconds) {
  DownloadUi::SetProgress(value, static_cast<float>(milliseconds) / 1000);
  return Engine::Delay(milliseconds, Engine::Clock::Unscaled);
}

}  // namespace

std::string DownloadProgressText(std::int64_t doneBytes, std::int64_t totalBytes,
                                 double bytesPerSecond) {
  const double total = std::max(static_cast<double>(totalBytes), 0.0);
  const double done = std::clamp(static_cast<double>(doneBytes), 0.0, total);
  return Engine::Format("下载 {0:P1}  剩余 {1:F1} MB  {2:F2} MB/s", total > 0 ? done / total : 0.0,
                        (total - done) / kMebibyte, bytesPerSecond / kMebibyte);
}

Engine::Task<Engine::PackageOutcome> DownloadWithProgress(
    std::shared_ptr<Engine::BundleBatch> downloader) {
  const std::int64_t total = downloader->TotalBytes();
  DownloadUi::SetProgressText(DownloadProgressText(0, total, 0));

  Sample last;
  Engine::Task<Engine::PackageOutcome> download = downloader->Begin();
  while (!download.IsDone()) {
    const Sample now{downloader->DoneBytes()};
    DownloadUi::SetProgressText(DownloadProgressText(now.bytes, total, now.SpeedSince(last)));
    last = now;
    co_await MoveBar(downloader->Progress(), kSampleMilliseconds);
  }

  Engine::PackageOutcome outcome = download.Result();
  if (outcome.succeeded) {
    DownloadUi::SetProgressText(DownloadProgressText(total, total, 0));
    co_await MoveBar(1, kFillMilliseconds);
    DownloadUi::SetProgressText("");
  }
  co_return outcome;
}

}  // namespace Quarn::GameFramework
