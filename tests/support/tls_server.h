#pragma once

#include <memory>
#include <string>
#include <thread>

#include "engine/base/files.h"

namespace httplib {
class Server;
}  // namespace httplib

namespace Testing {

/// A folder served over https on loopback, under a fresh certificate that nobody vouches for.
/// "/redirect?to=URL" redirects to that address.
class TlsServer {
 public:
  explicit TlsServer(const Engine::Path& folder, const std::string& certifiedName = "127.0.0.1");
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;
  ~TlsServer();

  const std::string& Url() const { return url_; }
  /// As PEM, for a client that is to trust it.
  const std::string& Certificate() const { return certificate_; }

 private:
  std::unique_ptr<httplib::Server> http_;
  std::string url_;
  std::string certificate_;
  std::thread thread_;
};

}  // namespace Testing
