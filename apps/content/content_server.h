#pragma once

#include <memory>
#include <string>

#include "engine/base/files.h"

namespace httplib {
class Server;
}  // namespace httplib

namespace Quarn::Content {

/// Serves the files of a folder over HTTP, to this machine only.
class ContentServer {
 public:
  /// Takes the port at once; 0 picks a free one. A missing folder or a taken port is an error.
  ContentServer(const Engine::Path& folder, int port);
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;
  ~ContentServer();

  int Port() const { return port_; }
  std::string Url() const;
  /// For routes of one's own, before `Run`.
  httplib::Server& Http() const { return *http_; }

  /// Answers requests until `Http().stop()`.
  void Run();

 private:
  std::unique_ptr<httplib::Server> http_;
  int port_;
  int socket_ = -1;
};

}  // namespace Quarn::Content
