#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/base/error.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace Engine {

enum class HttpResult { Success, ConnectionError, ProtocolError, DataProcessingError };
ENGINE_ENUM_NAMES(HttpResult, Success, ConnectionError, ProtocolError, DataProcessingError);

/// Takes a body as it arrives, on the transfer thread. What it throws fails the attempt.
class HttpSink {
 public:
  virtual ~HttpSink() = default;

  /// An attempt begins: what an earlier one wrote is void.
  virtual void Begin() = 0;
  virtual void Write(std::string_view bytes) = 0;
  /// The whole body has arrived.
  virtual void Finish() = 0;
};

namespace Http {

/// The most that a body kept in memory may hold, where a request does not ask for less.
constexpr std::size_t kMaxBodyBytes = std::size_t{512} << 20;

}  // namespace Http

/// Of the requests that share a lane, at most `width` run at a time, in the order made.
struct HttpLane {
  int width = 1;
};

struct HttpRequest {
  std::string url;
  /// Where the further attempts go, one each, for as long as they fail.
  std::vector<std::string> retryUrls;
  /// For one attempt; 0 sets no limit. An attempt also fails after 30 seconds in which fewer
  /// than 1 KiB a second arrived, so that a trickle ends as silence does.
  int timeoutSeconds = 0;
  /// Without one the body is kept in memory.
  std::shared_ptr<HttpSink> sink;
  /// Of a body kept in memory. One that is larger fails the attempt as soon as that is known:
  /// from its stated length, or from the first byte past this many.
  std::size_t largestBody = Http::kMaxBodyBytes;
  std::shared_ptr<const HttpLane> lane;
};

/// How the last attempt of a request ended.
struct HttpResponse {
  std::string url;
  HttpResult result = HttpResult::Success;
  std::string error;
  /// Of a failure: a web request's, or that of what the sink threw, such as a lack of storage.
  ErrorKind errorKind = ErrorKind::WebRequest;
  std::string body;

  bool Succeeded() const { return result == HttpResult::Success; }
  /// An error of its kind unless it succeeded.
  void EnsureSuccess() const;
};

/// GET over http and https, on a thread of its own so that no frame waits for the network and no
/// transfer for a frame. Certificates and host names are verified, and a redirect never leads from
/// https to http.
namespace Http {

/// Ends when the request is done, whatever its result. Only `token` makes the task fail, and it
/// also stops the transfer.
Task<HttpResponse> Get(HttpRequest request, CancellationToken token = {});

/// For the frame loop: drops the transfers and ends their thread.
void Shutdown();

}  // namespace Http
}  // namespace Engine
