// The addresses of AssetLoader, and its update of the resource package.

#include <nlohmann/json.hpp>

#include "assets/asset_loader.h"
#include "assets/cache_cleaning.h"
#include "assets/download_progress.h"
#include "assets/download_ui.h"
#include "assets/remote_services.h"
#include "assets/status_fields.h"
#include "assets/ver_info.h"
#include "boot/services/game_setting.h"
#include "boot/services/log.h"
#include "engine/base/text.h"
#include "engine/package/packages.h"
#include "engine/tasks/waits.h"

namespace Quarn::GameFramework {
namespace {

using Engine::PackageOutcome;
using Engine::Task;
using Package = std::shared_ptr<Engine::ResourcePackage>;

constexpr int kVersionTimeoutSeconds = 10;
constexpr int kManifestTimeoutSeconds = 60;
constexpr int kDownloadRetryMilliseconds = 1000;
constexpr Engine::BatchLimits kDownloadLimits = {.parallel = 32, .retries = 3};
constexpr Engine::BatchLimits kUnpackLimits = {.parallel = 3, .retries = 3};

std::string cdnUrl;
std::string stagedCdnUrl;
int contentVer = 0;
std::string contentCdnUrl;
std::string resVersion;
bool hadResourceDownload = false;

std::string ResCdnBase() { return contentCdnUrl + "/res/" + GameSetting::Platform(); }

/// The package of an earlier run that failed is used again.
Package CreatePackage() {
  const std::string name = AssetLoader::ResPackageAssetDefaultPackageName;
  Package package = Engine::Packages::Find(name);
  if (!package) package = Engine::Packages::Create(name);
  Engine::Packages::SetDefault(package);
  return package;
}

Task<bool> CheckOperationSucceed(Task<PackageOutcome> operation) {
  const PackageOutcome outcome = co_await operation;
  if (!outcome.succeeded) {
    co_await DownloadUi::ShowErrorPopup(
        "operation:" + outcome.operation + " error:" + outcome.error, outcome.errorKind);
  }
  co_return outcome.succeeded;
}

/// Also after the player has chosen to quit: the application then ends before the next frame.
Task<> RepeatUntilSucceeded(std::function<Task<bool>()> attempt) {
  while (!co_await attempt()) co_await Engine::NextFrame();
}

Task<bool> TryRequestVersion(Package package) {
  const Engine::VersionOutcome outcome =
      co_await package->RequestVersion(/*appendTimeStamp=*/true, kVersionTimeoutSeconds);
  if (outcome.succeeded) {
    resVersion = outcome.version;
  } else {
    co_await DownloadUi::ShowErrorPopup(
        "RequestPackageVersion failed, cdn: " + ResCdnBase() + "/Res, error: " + outcome.error,
        outcome.errorKind);
  }
  co_return outcome.succeeded;
}

Task<bool> TryFixVersion(Package package) {
  const std::string fromGate =
      VerInfo::Latest.is_object() ? StatusFields::Text(VerInfo::Latest, "res_ver") : "";
  if (fromGate.empty()) co_return co_await TryRequestVersion(package);
  resVersion = fromGate;
  Log::Information("res package res version from gate: " + resVersion);
  co_return true;
}

Task<bool> TryUpdateManifest(Package package) {
  const std::string what = "ver: " + resVersion + ", cdn: " + ResCdnBase() + "/Res";
  Log::Information("res package updating manifest, " + what);
  const PackageOutcome outcome =
      co_await package->UpdateManifest(resVersion, kManifestTimeoutSeconds);
  if (!outcome.succeeded) {
    co_await DownloadUi::ShowErrorPopup(
        "UpdatePackageManifest failed, " + what + ", error: " + outcome.error, outcome.errorKind);
  }
  co_return outcome.succeeded;
}

Task<bool> Download(Package package) {
  const std::shared_ptr<Engine::BundleBatch> downloader =
      package->CreateDownloader(kDownloadLimits);
  if (downloader->FileCount() == 0) co_return true;
  hadResourceDownload = true;
  DownloadUi::ShowProgress();
  Log::Information(Engine::Format("{0} download count:{1} bytes:{2}", package->Name(),
                                  downloader->FileCount(), downloader->TotalBytes()));
  co_return co_await CheckOperationSucceed(DownloadWithProgress(downloader));
}

Task<> BringBundlesToDevice(Package package) {
  co_await ClearObsoletedCache(package);
  while (!co_await Download(package)) {
    co_await Engine::Delay(kDownloadRetryMilliseconds, Engine::Clock::Unscaled);
    Log::Error("retry download file");
  }
  // A bundle that cannot be unpacked is read where it shipped.
  co_await Engine::Packages::Default().CreateUnpacker(kUnpackLimits)->Begin();
}

/// For the play modes without a CDN, where the package has just one version.
Task<> UseOnlyVersion(Package package, std::function<Task<PackageOutcome>()> initialize) {
  co_await RepeatUntilSucceeded([&] { return CheckOperationSucceed(initialize()); });
  co_await RepeatUntilSucceeded([&] { return TryRequestVersion(package); });
  co_await RepeatUntilSucceeded([&] { return TryUpdateManifest(package); });
}

}  // namespace

void AssetLoader::Init() {
  cdnUrl = StatusFields::RequiredText(VerInfo::Latest, "cdn_url");
  stagedCdnUrl = cdnUrl + "/" + GameSetting::RuntimeStage();
  contentVer =
      Engine::ParseInt(StatusFields::RequiredText(VerInfo::Latest, "content_ver")).value_or(0);
  contentCdnUrl = Engine::Format("{0}/{1}", stagedCdnUrl, contentVer);
  Engine::Packages::Initialize();
}

const std::string& AssetLoader::CdnUrl() { return cdnUrl; }

const std::string& AssetLoader::StagedCdnUrl() { return stagedCdnUrl; }

int AssetLoader::ContentVer() { return contentVer; }

const std::string& AssetLoader::ContentCdnUrl() { return contentCdnUrl; }

const std::string& AssetLoader::ResVersion() { return resVersion; }

bool AssetLoader::HadResourceDownload() { return hadResourceDownload; }

Task<> AssetLoader::UpdateResPackageAssets() {
  const Package package = CreatePackage();
  const std::string base = ResCdnBase();
  Log::Information("res package init package, cdn base: " + base);
  const auto remote = std::make_shared<RemoteServices>(base, base);
  co_await RepeatUntilSucceeded(
      [&] { return CheckOperationSucceed(package->InitializeHosted(remote)); });

  Log::Information("res package requesting package version, cdn: " + base + "/Res");
  co_await RepeatUntilSucceeded([&] { return TryFixVersion(package); });
  Log::Information("res package res package ver:[" + resVersion + "]");

  co_await RepeatUntilSucceeded([&] { return TryUpdateManifest(package); });
  Log::Information("res package res manifest updated");

  if (GameSetting::RunningOnMobile()) co_await BringBundlesToDevice(package);
}

Task<> AssetLoader::UseSimulatedResPackage(std::string folder) {
  Engine::Packages::Initialize();
  const Package package = CreatePackage();
  co_await UseOnlyVersion(package, [&] { return package->InitializeSimulated(folder); });
}

Task<> AssetLoader::UseOfflineResPackage() {
  Engine::Packages::Initialize();
  const Package package = CreatePackage();
  co_await UseOnlyVersion(package, [&] { return package->InitializeOffline(); });
}

}  // namespace Quarn::GameFramework
