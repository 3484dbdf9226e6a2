#include "content/content_server.h"

#include <httplib.h>

#include <cerrno>
#include <system_error>

#include "engine/base/error.h"
#include "engine/base/format.h"

namespace Quarn::Content {
namespace {

using Engine::Error;
using Engine::ErrorKind;

constexpr auto kLoopback = "127.0.0.1";

}  // namespace

ContentServer::ContentServer(const Engine::Path& folder, int port)
    : http_(std::make_unique<httplib::Server>()), port_(port) {
  if (!http_->set_mount_point("/", folder)) {
    throw Error(ErrorKind::FileNotFound, "there is no folder " + folder.string());
  }
  // A connection that is kept open would hold one of the few threads while others wait.
  http_->set_keep_alive_max_count(1);
  http_->set_tcp_nodelay(true);
  // In place of the library's options, which let two servers share a port unnoticed.
  http_->set_socket_options([this](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    socket_ = socket;
  });

  if (port == 0) port_ = http_->bind_to_any_port(kLoopback);
  if (port == 0 ? port_ < 0 : !http_->bind_to_port(kLoopback, port)) {
    const std::string reason = std::system_category().message(errno);
    throw Error(
        ErrorKind::Io,
        Engine::Format("cannot listen on port {0}: {1}; --port 0 picks a free one", port, reason));
  }
  // The library queues five connections, and a download opens 32 at once.
  listen(socket_, SOMAXCONN);
}

ContentServer::~ContentServer() = default;

std::string ContentServer::Url() const {
  return Engine::Format("http://{0}:{1}", kLoopback, port_);
}

void ContentServer::Run() {
  if (!http_->listen_after_bind()) throw Error(ErrorKind::Io, "cannot accept connections");
}

}  // namespace Quarn::Content
