#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/package/bundle_batch.h"

namespace Quarn::GameFramework {

/// The share that is done, what remains and the speed, as the loading screen shows them.
std::string DownloadProgressText(std::int64_t doneBytes, std::int64_t totalBytes,
                                 double bytesPerSecond);

/// Runs `downloader`, and shows its progress on the loading screen twice a second.
Engine::Task<Engine::PackageOutcome> DownloadWithProgress(
    std::shared_ptr<Engine::BundleBatch> downloader);

}  // namespace Quarn::GameFramework
