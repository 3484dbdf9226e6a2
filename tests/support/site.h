#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/content_server.h"
#include "engine/base/enum_names.h"
#include "engine/base/json.h"
#include "support/engine_test.h"
#include "support/tls_server.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Testing {

/// Ways in which a server answers wrongly.
enum class Fault {
  Missing,
  ErrorCode,
  CutShort,
  OneByteChanged,
  HtmlPage,
  Endless,
  Stalled,
  /// Sends the file a byte at a time, a little faster than one a second.
  Trickle,
  /// Redirects to the right file on a server whose certificate nobody vouches for.
  Untrusted,
};
ENGINE_ENUM_NAMES(Fault, Missing, ErrorCode, CutShort, OneByteChanged, HtmlPage, Endless, Stalled,
                  Trickle, Untrusted);

/// A folder served on loopback by the real content server, which can be made to misbehave.
class Site {
 public:
  explicit Site(Engine::Path folder);
  ~Site() { Stop(); }

  const Engine::Path& Folder() const { return folder_; }
  const std::string& Url() const { return url_; }

  void Stop();
  /// On the same port again.
  void Start();

  /// From now on, requests whose path contains `text` meet the fault: `times` of them, or all.
  void Break(std::string text, Fault fault, int times = -1);
  void Mend();

  /// How many requests so far contain `text` in their path and query.
  int Requests(const std::string& text);

 private:
  bool Intercept(const httplib::Request& request, httplib::Response& response);
  void Misbehave(const httplib::Request& request, httplib::Response& response);

  Engine::Path folder_;
  int port_ = 0;
  std::string url_;
  std::unique_ptr<Quarn::Content::ContentServer> server_;
  std::thread thread_;

  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::string brokenText_;
  Fault fault_{};
  int faultsLeft_ = 0;
  std::optional<TlsServer> untrusted_;
};

/// A source that is published to the host's app folder and to a site, with a real module whose
/// entry "Test.Entry" logs "<edition> module: start <count>".
class SiteTest : public EngineTest {
 public:
  SiteTest();

  Engine::Path source = folder / "source";
  Site site{folder / "site"};

  /// `path` is below the source, as in "package/Assets/a.bytes".
  void WriteSource(const std::string& path, const std::string& bytes) const;
  /// `edition` is "first" or "second".
  void Publish(const std::string& edition = "first") const;
  /// Changes the published status document.
  void EditStatus(const std::function<void(Engine::Json& status)>& edit) const;
  /// Reads the configuration and asks the gate, as a start-up does.
  void PassGate();

  /// The file name of the bundle that has this asset.
  std::string BundleFileOf(const std::string& asset) const;
  Engine::Path CachedBundleOf(const std::string& asset) const;
};

/// The folder of this build, with "bin" in it.
Engine::Path BuildFolder();
Engine::Path ModuleImageFile(const std::string& edition);

}  // namespace Testing
