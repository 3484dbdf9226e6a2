#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string>

#include "engine/net/http.h"

namespace Engine {

/// One try at one address, as libcurl runs it on the transfer thread.
class HttpAttempt {
 public:
  HttpAttempt(std::string url, const HttpRequest& request);
  HttpAttempt(const HttpAttempt&) = delete;
  HttpAttempt& operator=(const HttpAttempt&) = delete;
  ~HttpAttempt() = default;

  CURL* Handle() const { return handle_.get(); }
  /// Turns the code that libcurl ended with into the response.
  HttpResponse Conclude(CURLcode code);

 private:
  static std::size_t OnBytes(char* bytes, std::size_t, std::size_t count, void* attempt);
  static int OnConnected(void* attempt, char*, char*, int, int);

  void Take(std::string_view bytes);
  void BeginSinkOnce();
  void Fail(HttpResult result, std::string error, ErrorKind kind = ErrorKind::WebRequest);
  std::string TooLarge() const;

  std::array<char, CURL_ERROR_SIZE> curlError_{};
  std::unique_ptr<CURL, void (*)(CURL*)> handle_;
  std::shared_ptr<HttpSink> sink_;
  std::size_t largestBody_;
  HttpResponse response_;
  bool sinkBegun_ = false;
  bool wasSecure_ = false;
};

}  // namespace Engine
