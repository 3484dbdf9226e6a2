// The downloads of plain files by AssetLoader.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "assets/asset_loader.h"
#include "assets/download_ui.h"
#include "assets/hu_loader.h"
#include "assets/status_fields.h"
#include "assets/ver_info.h"
#include "boot/services/g_util.h"
#include "boot/services/game_setting.h"
#include "boot/services/log.h"
#include "engine/base/own_folder.h"
#include "engine/base/text.h"
#include "engine/host/host.h"
#include "engine/tasks/waits.h"

namespace Quarn::GameFramework {
namespace {

namespace fs = std::filesystem;
using Engine::Error;
using Engine::ErrorKind;
using Engine::Path;
using Engine::Task;

constexpr int kRetryMilliseconds = 500;
constexpr std::size_t kMd5Digits = 32;

struct ListedFile {
  std::string name;
  std::string md5;
};

// A digest comes from the network and becomes a file name, so it must be nothing else.
bool IsMd5(std::string_view text) {
  return text.size() == kMd5Digits && text.find_first_not_of("0123456789abcdefABCDEF") == text.npos;
}

std::string FileNameOf(const std::string& md5) {
  if (!IsMd5(md5)) throw Error(ErrorKind::Format, "\"" + md5 + "\" is not an MD5 digest");
  return md5 + ".asset";
}

Path DataFolder() { return fs::absolute(Engine::TheHost().dataFolder); }

Path SaveFolder(const std::string& localSaveDir) { return DataFolder() / localSaveDir; }

/// The MD5 of a file that was downloaded, or "" when none is there. One that could not have been
/// downloaded, for its kind or its size, is removed unread.
std::string StoredMd5(const Path& file) {
  const std::optional<std::string> bytes =
      Engine::ReadOwnFile(DataFolder(), file, Engine::Http::kMaxBodyBytes);
  return bytes ? GUtil::CalcMd5(*bytes) : "";
}

/// Runs `attempt` until it succeeds; false when the player would rather quit.
Task<bool> RetryOrQuit(std::string failurePrefix, std::function<Task<>()> attempt) {
  while (const std::optional<Error> failure = co_await Engine::FailureOf(attempt())) {
    if (!co_await DownloadUi::ShowErrorPopup(failurePrefix + " err:" + failure->Message(),
                                             failure->Kind())) {
      co_return false;
    }
    co_await Engine::Delay(kRetryMilliseconds);
  }
  co_return true;
}

bool IsStoredAlready(const std::string& url, const std::string& md5, const Path& savePath) {
  const std::string actual = StoredMd5(savePath);
  if (actual.empty()) return false;
  const bool matches = Engine::EqualsIgnoreCase(actual, md5);
  Log::Debug(matches ? "[AssetLoader] Skip Download " + url + " (MD5 Match)"
                     : "[AssetLoader] will Download " + url + " " + actual + " " + md5 +
                           " (MD5 MisMatch)");
  return matches;
}

Task<> FetchAndVerify(std::string url, std::string md5, Path savePath) {
  Log::Debug("[AssetLoader] Downloading  " + url);
  const Engine::HttpResponse response = co_await Engine::Http::Get({.url = url});
  if (!response.Succeeded()) {
    throw Error(ErrorKind::WebRequest,
                Engine::Format("result={0} err:{1}", response.result, response.error));
  }
  if (response.body.empty()) throw Error(ErrorKind::WebRequest, "empty data");

  const std::string actual = GUtil::CalcMd5(response.body);
  if (Engine::EqualsIgnoreCase(actual, md5)) {
    Engine::WriteOwnFile(DataFolder(), savePath, response.body);
    co_return;
  }
  Engine::RemoveOwn(DataFolder(), savePath);
  throw Error(ErrorKind::Content, "md5 mismatch got:" + actual + " want:" + md5);
}

std::optional<ListedFile> ReadManifestLine(const std::string& line) {
  const std::string trimmed = Engine::Trim(line);
  const std::vector<std::string> fields = Engine::Split(trimmed, '|');
  if (fields.size() < 2) return std::nullopt;
  if (IsMd5(fields[1])) return ListedFile{fields[0], fields[1]};
  Log::Error("Wrong file:" + trimmed);
  return std::nullopt;
}

void DeleteObsoleteFiles(const Path& folder, const std::set<std::string>& validDigests) {
  const std::optional<Engine::OwnFolder> found = Engine::OwnFolder::Find(DataFolder(), folder);
  if (!found) return;
  for (const Engine::OwnFolder::Entry& file : found->Entries()) {
    const std::string name = Path(file.name).stem();
    if (file.kind == Engine::OwnFolder::Entry::Kind::Folder || validDigests.contains(name)) {
      continue;
    }
    Log::Debug("[AssetLoader] Deleting obsolete file: " + name);
    found->Remove(file.name);
  }
}

}  // namespace

Task<std::optional<std::string>> AssetLoader::DownloadFile(std::string url, std::string md5,
                                                           std::string localSaveDir) {
  const Path savePath = SaveFolder(localSaveDir) / FileNameOf(md5);
  Engine::OwnFolder::Make(DataFolder(), savePath.parent_path());
  if (IsStoredAlready(url, md5, savePath)) co_return savePath;

  const bool stored = co_await RetryOrQuit("[AssetLoader] DownloadFile Fail url:" + url,
                                           [&] { return FetchAndVerify(url, md5, savePath); });
  co_return stored ? std::optional(savePath.string()) : std::nullopt;
}

Task<std::map<std::string, std::string>> AssetLoader::DownloadFilesByManifest(
    std::string remoteDirUrl, std::string manifestFile, std::string localSaveDir) {
  const std::string base = remoteDirUrl.substr(0, remoteDirUrl.find_last_not_of('/') + 1) + "/";
  const std::string manifestUrl = base + manifestFile;
  std::map<std::string, std::string> paths;

  std::string manifest;
  const auto fetchManifest = [&]() -> Task<> {
    manifest = Engine::DecodeText((co_await DownloadToMemory(manifestUrl)).body);
  };
  if (!co_await RetryOrQuit("[AssetLoader] Download manifest Fail url:" + manifestUrl,
                            fetchManifest)) {
    co_return paths;
  }

  std::set<std::string> validDigests;
  for (const std::string& line : Engine::SplitLines(manifest)) {
    const std::optional<ListedFile> file = ReadManifestLine(line);
    if (!file) continue;
    if (auto path = co_await DownloadFile(base + FileNameOf(file->md5), file->md5, localSaveDir)) {
      paths[file->name] = std::move(*path);
      validDigests.insert(file->md5);
    }
  }
  DeleteObsoleteFiles(SaveFolder(localSaveDir), validDigests);
  co_return paths;
}

Task<Engine::HttpResponse> AssetLoader::DownloadToMemory(std::string url, Token ct) {
  Log::Warning("DownloadToMemory " + url);
  Engine::HttpResponse response = co_await Engine::Http::Get({.url = url}, ct);
  const std::string failure = "Download " + url + " Fail ";
  if (!response.Succeeded()) throw Error(ErrorKind::WebRequest, failure + "err:" + response.error);
  if (response.body.empty()) throw Error(ErrorKind::WebRequest, failure + "Empty Data");
  co_return response;
}

std::string AssetLoader::CodeHash() {
  return StatusFields::RequiredText(
      VerInfo::Start, GameSetting::RunningOnMobile() ? "code_hash_hybrid" : "code_hash");
}

Task<std::string> AssetLoader::DownloadDll() {
  const std::string hash = CodeHash();
  const std::string fileName = FileNameOf(hash);
  const std::string url = ContentCdnUrl() + "/hu/" + fileName;
  const std::string folder = HuLoader::HuDir();
  const std::string localPath = folder + "/" + fileName;

  const bool needUpdate = StoredMd5(localPath) != hash;
  Log::Debug(
      Engine::Format("hudll[{0}] needUpdate[{1}] downloadpath[{2}]", fileName, needUpdate, url));
  if (needUpdate) {
    Engine::RemoveOwn(DataFolder(), folder);
    co_await DownloadFile(url, hash, folder);
  }
  co_return localPath;
}

Task<std::optional<std::string>> AssetLoader::DownloadPdb() {
  const std::string hash =
      VerInfo::Start.is_object() ? StatusFields::Text(VerInfo::Start, "code_hash") : "";
  if (hash.empty()) {
    Log::Warning("[DownloadPdb] ver_info.code_hash 为空, 跳过 pdb 下载。");
    co_return std::nullopt;
  }
  const std::string url = ContentCdnUrl() + "/hu/" + hash + ".pdb";
  const std::string localPath = HuLoader::HuDir() + "/editor.pdb";
  Log::Debug("[DownloadPdb] Downloading " + url);
  try {
    const Engine::HttpResponse response = co_await Engine::Http::Get({.url = url});
    if (response.Succeeded()) {
      Engine::WriteOwnFile(DataFolder(), localPath, response.body);
      Log::Debug(
          Engine::Format("[DownloadPdb] Saved to {0}, size: {1}", localPath, response.body.size()));
      co_return localPath;
    }
    Log::Warning("[DownloadPdb] Failed: " + response.error);
  } catch (...) {
    Log::Warning("[DownloadPdb] Exception: " + Engine::CaughtError().Message());
  }
  co_return std::nullopt;
}

}  // namespace Quarn::GameFramework
