#include "engine/net/http_attempt.h"

#include <utility>

#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/net/proxy.h"

namespace Engine {
namespace {

constexpr long kStallSeconds = 30;
/// Below this for as long, an attempt has stalled: a trickle is no better than silence.
constexpr long kSlowestBytesPerSecond = 1024;
constexpr long kMaxRedirects = 10;
constexpr long kBufferBytes = 128L << 10;

}  // namespace

HttpAttempt::HttpAttempt(std::string url, const HttpRequest& request)
    : handle_(curl_easy_init(), curl_easy_cleanup),
      sink_(request.sink),
      largestBody_(request.largestBody),
      response_{.url = std::move(url)} {
  CURL* curl = Handle();
  curl_easy_setopt(curl, CURLOPT_URL, response_.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferBytes);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kStallSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kSlowestBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError_.data());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, this);
  if (!sink_) {
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largestBody_));
  }
}

HttpResponse HttpAttempt::Conclude(CURLcode code) {
  long status = 0;
  curl_easy_getinfo(Handle(), CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_FILESIZE_EXCEEDED) {
    Fail(HttpResult::DataProcessingError, TooLarge());
  } else if (code != CURLE_OK && code != CURLE_HTTP_RETURNED_ERROR) {
    std::string error = curlError_[0] ? curlError_.data() : curl_easy_strerror(code);
    // libcurl names the host that it failed to reach, which may be a proxy that the user forgot.
    const char* last = nullptr;
    curl_easy_getinfo(Handle(), CURLINFO_EFFECTIVE_URL, &last);
    if (const std::string proxy = ProxyFor(last ? last : response_.url); !proxy.empty()) {
      error += ", through " + proxy;
    }
    Fail(HttpResult::ConnectionError, std::move(error));
  } else if (status < 200 || status > 299) {
    Fail(HttpResult::ProtocolError, Format("HTTP status {0}", status));
  } else if (sink_) {
    try {
      BeginSinkOnce();
      sink_->Finish();
    } catch (...) {
      const Error failure = CaughtError();
      Fail(HttpResult::DataProcessingError, failure.Message(), failure.Kind());
    }
  }
  return std::move(response_);
}

std::size_t HttpAttempt::OnBytes(char* bytes, std::size_t, std::size_t count, void* attempt) {
  auto& self = *static_cast<HttpAttempt*>(attempt);
  try {
    self.Take({bytes, count});
    return count;
  } catch (...) {
    const Error failure = CaughtError();
    self.Fail(HttpResult::DataProcessingError, failure.Message(), failure.Kind());
    return CURL_WRITEFUNC_ERROR;
  }
}

// Runs before the request is sent, and again for each redirect.
int HttpAttempt::OnConnected(void* attempt, char*, char*, int, int) {
  auto& self = *static_cast<HttpAttempt*>(attempt);
  const char* scheme = nullptr;
  curl_easy_getinfo(self.Handle(), CURLINFO_SCHEME, &scheme);
  const bool secure = scheme && EqualsIgnoreCase(scheme, "https");
  if (std::exchange(self.wasSecure_, secure) && !secure) {
    self.Fail(HttpResult::ProtocolError, "refused a redirect from https to http");
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

void HttpAttempt::Take(std::string_view bytes) {
  if (sink_) {
    BeginSinkOnce();
    sink_->Write(bytes);
  } else if (bytes.size() <= largestBody_ - response_.body.size()) {
    response_.body += bytes;
  } else {
    throw Error(ErrorKind::WebRequest, TooLarge());
  }
}

std::string HttpAttempt::TooLarge() const {
  constexpr std::size_t kKiB = 1024;
  const std::string size = largestBody_ % (kKiB * kKiB) == 0 ? Format("{0} MiB", largestBody_ >> 20)
                           : largestBody_ % kKiB == 0        ? Format("{0} KiB", largestBody_ >> 10)
                                                             : Format("{0} bytes", largestBody_);
  return "the body is larger than " + size;
}

void HttpAttempt::BeginSinkOnce() {
  if (!std::exchange(sinkBegun_, true)) sink_->Begin();
}

// The first failure is the cause; libcurl then only reports that it was told to stop.
void HttpAttempt::Fail(HttpResult result, std::string error, ErrorKind kind) {
  if (!response_.Succeeded()) return;
  response_ = {
      .url = response_.url, .result = result, .error = std::move(error), .errorKind = kind};
}

}  // namespace Engine
