/*
 * Serves a folder from a background thread and, on demand, spoils the answers. Each request passes
 * through Intercept, which records it and then either lets the content server answer or has
 * Misbehave do so. The test's thread arms the faults while server threads use them up, so a mutex
 * guards what they share. SiteTest publishes into the served folder and finds its bundles there.
 */
#include "support/site.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "assets/app_update_config.h"
#include "assets/ver_info.h"
#include "boot/services/game_setting.h"
#include "content/publisher.h"
#include "engine/package/package_manifest.h"

namespace Testing {
namespace {

using namespace Engine;
using namespace Quarn::GameFramework;
using namespace std::chrono_literals;

constexpr auto kBytes = "application/octet-stream";

/// Promises all of `bytes` and sends half; then hangs up or, if it `stalls`, waits for the client.
void SendHalf(httplib::Response& response, const std::string& bytes, bool stalls) {
  // Captures by value, since httplib calls this after SendHalf has returned. Of 101 bytes, the
  // first call sends 50 and the next arrives with offset 50.
  const auto send = [=](std::size_t offset, std::size_t /*length*/, httplib::DataSink& sink) {
    if (offset == 0) return sink.write(bytes.data(), bytes.size() / 2);
    if (stalls) std::this_thread::sleep_for(10ms);
    // False ends the transfer early. True without a write leaves the offset as it was, so httplib
    // calls again until the client goes.
    return stalls && sink.is_writable();
  };
  response.set_content_provider(bytes.size(), kBytes, send);
}

/// Promises all of `bytes` and sends them at 1.1 bytes a second, for as long as the client waits.
void Trickle(httplib::Response& response, const std::string& bytes) {
  const auto send = [=](std::size_t offset, std::size_t /*length*/, httplib::DataSink& sink) {
    // Ninety sleeps of 10 ms come before each byte, and short steps notice early when the client
    // leaves.
    for (auto waited = 0ms; waited < 900ms && sink.is_writable(); waited += 10ms) {
      std::this_thread::sleep_for(10ms);
    }
    return sink.is_writable() && sink.write(bytes.data() + offset, 1);
  };
  response.set_content_provider(bytes.size(), kBytes, send);
}

}  // namespace

Site::Site(Path folder) : folder_(std::move(folder)) {
  setenv("no_proxy", "127.0.0.1", 1);
  std::filesystem::create_directories(folder_);
  Start();
}

// Does nothing if already stopped, as when the destructor follows a test's own call. The thread
// uses the server, so it is joined before the server is destroyed.
void Site::Stop() {
  if (!server_) return;
  server_->Http().stop();
  thread_.join();
  server_.reset();
}

void Site::Start() {
  server_ = std::make_unique<Quarn::Content::ContentServer>(folder_, port_);
  port_ = server_->Port();
  url_ = server_->Url();
  server_->Http().set_pre_routing_handler([this](const auto& request, auto& response) {
    using enum httplib::Server::HandlerResponse;
    return Intercept(request, response) ? Handled : Unhandled;
  });
  // Waits for the server to be running, because httplib's stop() has no effect before that and the
  // join in Stop would hang.
  thread_ = std::thread([this] { server_->Run(); });
  while (!server_->Http().is_running()) std::this_thread::yield();
}

// With `times` at 2, two matching requests count it down to 0 and the third is served normally; -1
// counts away from 0 and so lasts.
void Site::Break(std::string text, Fault fault, int times) {
  const std::scoped_lock lock(mutex_);
  brokenText_ = std::move(text);
  fault_ = fault;
  faultsLeft_ = times;
}

void Site::Mend() { Break("", {}, 0); }

int Site::Requests(const std::string& text) {
  const std::scoped_lock lock(mutex_);
  return static_cast<int>(std::ranges::count_if(
      requests_, [&](const std::string& target) { return target.find(text) != target.npos; }));
}

// Holds the lock through Misbehave, which reads the fault and may create the second server. Slow
// bodies are sent later, outside the lock.
bool Site::Intercept(const httplib::Request& request, httplib::Response& response) {
  const std::scoped_lock lock(mutex_);
  requests_.push_back(request.target);
  if (faultsLeft_ == 0 || request.path.find(brokenText_) == std::string::npos) return false;
  --faultsLeft_;
  Misbehave(request, response);
  return true;
}

void Site::Misbehave(const httplib::Request& request, httplib::Response& response) {
  // Drops the leading slash, as joining an absolute path would discard the folder.
  const Path file = folder_ / request.path.substr(1);
  response.status = 200;
  switch (fault_) {
    case Fault::Missing:
      response.status = 404;
      break;
    case Fault::ErrorCode:
      response.status = 503;
      break;
    case Fault::CutShort:
    case Fault::Stalled:
      SendHalf(response, ReadFile(file), fault_ == Fault::Stalled);
      break;
    case Fault::Trickle:
      Trickle(response, ReadFile(file));
      break;
    case Fault::OneByteChanged: {
      std::string bytes = ReadFile(file);
      // Flips the lowest bit of the last byte but one, so the length stays right and only the
      // content differs. Needs at least two bytes.
      bytes[bytes.size() - 2] ^= 1;
      response.set_content(bytes, kBytes);
      break;
    }
    case Fault::HtmlPage:
      response.set_content("<html><body>Please sign in to the network</body></html>", "text/html");
      break;
    case Fault::Endless:
      response.set_content_provider(
          kBytes, [block = std::string(1 << 20, ' ')](std::size_t, httplib::DataSink& sink) {
            return sink.write(block.data(), block.size());
          });
      break;
    case Fault::Untrusted:
      // Started at the first such request and kept for later ones.
      if (!untrusted_) untrusted_.emplace(folder_);
      response.set_redirect(untrusted_->Url() + request.target);
      break;
  }
}

SiteTest::SiteTest() {
  WriteSource("app/StreamingAssets/GameSetting.json", R"({"HotUpdateEntrance": "Test.Entry"})");
  WriteSource("package/Assets/AaResources/LocStrings/cn.csv", "Greeting|你好\n");
}

void SiteTest::WriteSource(const std::string& path, const std::string& bytes) const {
  WriteFile(source / path, bytes);
}

void SiteTest::Publish(const std::string& edition) const {
  Quarn::Content::Publish({source, ModuleImageFile(edition), site.Url(), folder});
}

void SiteTest::EditStatus(const std::function<void(Json&)>& edit) const {
  Json status = ParseJson(ReadFile(site.Folder() / "status.json"));
  edit(status);
  WriteFile(site.Folder() / "status.json", status.dump());
}

void SiteTest::PassGate() {
  Await(GameSetting::RuntimeInit());
  Await(AppUpdateConfig::RuntimeInit());
  Await(VerInfo::Init());
}

// Reads the version first, because the manifest's file name depends on it; the answer thus follows
// the latest publication.
std::string SiteTest::BundleFileOf(const std::string& asset) const {
  const Path package = site.Folder() / "dev/1/res/Android";
  const std::string version = ReadFile(package / "Res.version");
  const PackageManifest manifest(ReadFile(package / PackageManifest::FileName("Res", version)),
                                 version);
  return Require(manifest.BundleOf(asset), asset).FileName();
}

Path SiteTest::CachedBundleOf(const std::string& asset) const {
  return host.dataFolder / "packages/Res/bundles" / BundleFileOf(asset);
}

Path BuildFolder() {
  // Drops the program's name and then its folder: "/b/bin/tests" gives "/b".
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

Path ModuleImageFile(const std::string& edition) {
  return BuildFolder() / "tests/module" / (edition + ".image");
}

}  // namespace Testing
