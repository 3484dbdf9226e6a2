/*
 * Brings a list of bundles into the cache through one writer per bundle, either by download or by
 * unpacking, and sums the writers' counts as progress. Both ways record the first failure instead
 * of throwing at once, and throw it when their loop or wait has ended, so that Begin can turn it
 * into an outcome.
 */
#include "engine/package/bundle_batch.h"

#include <algorithm>
#include <utility>

#include "engine/tasks/waits.h"

namespace Engine {

BundleBatch::BundleBatch(Kind kind, std::shared_ptr<PackageStore> store,
                         const std::vector<BundleInfo>& bundles, BatchLimits limits)
    : kind_(kind), store_(std::move(store)), limits_(limits) {
  // The limit is a divisor in UnpackAll, so it must not be zero.
  limits_.parallel = std::max(limits_.parallel, 1);
  for (const BundleInfo& bundle : bundles) {
    writers_.push_back(store_->NewWriter(bundle));
    totalBytes_ += bundle.size;
  }
}

// A writer that begins again counts from zero, so the sum can fall during a retry.
std::int64_t BundleBatch::DoneBytes() const {
  std::int64_t bytes = 0;
  for (const auto& writer : writers_) bytes += writer->WrittenBytes();
  return bytes;
}

// An empty batch has no bytes to divide by and counts as complete.
float BundleBatch::Progress() const {
  return totalBytes_ == 0 ? 1 : static_cast<float>(DoneBytes()) / static_cast<float>(totalBytes_);
}

Task<PackageOutcome> BundleBatch::Begin() {
  return kind_ == Kind::Download ? OutcomeOf("BundleDownloader", DownloadAll())
                                 : OutcomeOf("BundleUnpacker", UnpackAll());
}

// All requests are made at once, and the lane paces them: a free slot does not wait for a frame.
Task<> BundleBatch::DownloadAll() {
  const auto lane = std::make_shared<const HttpLane>(limits_.parallel);
  std::vector<Task<>> downloads;
  downloads.reserve(writers_.size());
  for (const auto& writer : writers_) downloads.push_back(DownloadOne(writer, lane));
  co_await WhenAll(std::move(downloads));
  if (firstFailure_) throw Error(*firstFailure_);
}

Task<> BundleBatch::DownloadOne(std::shared_ptr<BundleWriter> writer,
                                std::shared_ptr<const HttpLane> lane) {
  const std::optional<Error> failure =
      co_await FailureOf(store_->Download(writer, limits_.retries, lane, stop_.Token()));
  // Cancelling makes the other downloads fail too; the check keeps their errors from replacing the
  // one that caused it.
  if (!failure || firstFailure_) co_return;
  firstFailure_ = failure;
  stop_.Cancel();
}

Task<> BundleBatch::UnpackAll() {
  for (int i = 0; i < FileCount(); ++i) {
    // With a limit of 4, a new frame is awaited before files 0, 4 and 8.
    if (i % limits_.parallel == 0) co_await NextFrame();
    UnpackOne(*writers_[i]);
  }
  if (firstFailure_) throw Error(*firstFailure_);
}

// With 2 retries a file gets 3 attempts, and the error of the last one counts, unless an earlier
// file has already failed.
void BundleBatch::UnpackOne(BundleWriter& writer) {
  for (int attempt = 0; attempt <= limits_.retries; ++attempt) {
    try {
      store_->Unpack(writer);
      return;
    } catch (const Error& error) {
      if (attempt == limits_.retries && !firstFailure_) firstFailure_ = error;
    }
  }
}

}  // namespace Engine
