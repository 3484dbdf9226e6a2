#include "engine/net/proxy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/text.h"

namespace Engine {
namespace {

using Url = std::unique_ptr<CURLU, void (*)(CURLU*)>;

/// Null unless it is a URL, with "http://" where it names no scheme, as libcurl takes a proxy.
Url Parse(const std::string& text) {
  Url url(curl_url(), curl_url_cleanup);
  const unsigned flags = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), flags) != CURLUE_OK) {
    return {nullptr, curl_url_cleanup};
  }
  return url;
}

std::string Part(const Url& url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url.get(), part, &text, 0) != CURLUE_OK) return "";
  std::string copy = text;
  curl_free(text);
  return copy;
}

std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

/// The first of the variables that holds something, with its name: libcurl passes over one that
/// is set to nothing.
std::optional<std::pair<std::string, std::string>> FirstSet(
    const std::vector<std::string>& variables) {
  for (const std::string& variable : variables) {
    const char* value = std::getenv(variable.c_str());
    if (value && *value) return std::pair(variable, value);
  }
  return std::nullopt;
}

/// As libcurl reads `no_proxy`: "*" exempts every host, and an entry exempts that host and the
/// hosts within it.
bool IsExempt(std::string host) {
  const auto list = FirstSet({"no_proxy", "NO_PROXY"});
  if (!list) return false;
  host = Lower(host);
  if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
  while (host.ends_with('.')) host.pop_back();
  std::string entries = list->second;
  std::ranges::replace_if(entries, [](char c) { return c == ' ' || c == '\t'; }, ',');
  for (std::string entry : Split(entries, ',')) {
    entry = Lower(entry);
    if (entry == "*") return true;
    while (entry.starts_with('.')) entry.erase(0, 1);
    while (entry.ends_with('.')) entry.pop_back();
    if (entry.empty()) continue;
    if (host == entry || host.ends_with("." + entry)) return true;
  }
  return false;
}

}  // namespace

std::string ProxyFor(const std::string& url) {
  const Url target = Parse(url);
  if (!target) return "";
  const std::string scheme = Lower(Part(target, CURLUPART_SCHEME));
  // libcurl reads http_proxy in lower case only, since CGI programs get HTTP_PROXY from a request.
  std::vector<std::string> variables = {scheme + "_proxy"};
  if (scheme != "http") variables.push_back(Upper(scheme) + "_PROXY");
  variables.insert(variables.end(), {"all_proxy", "ALL_PROXY"});
  const auto proxy = FirstSet(variables);
  if (!proxy || IsExempt(Part(target, CURLUPART_HOST))) return "";

  const auto& [variable, value] = *proxy;
  const Url address = Parse(value);
  if (!address) return "the proxy that " + variable + " names";
  const std::string port = Part(address, CURLUPART_PORT);
  return "the proxy " + Part(address, CURLUPART_SCHEME) + "://" + Part(address, CURLUPART_HOST) +
         (port.empty() ? "" : ":" + port) + " that " + variable + " names";
}

}  // namespace Engine
