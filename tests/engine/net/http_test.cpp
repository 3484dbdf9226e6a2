#include "engine/net/http.h"

#include "engine/net/http_attempt.h"
#include "engine/net/proxy.h"
#include "support/site.h"
#include "support/tls_server.h"

namespace {

using namespace Engine;
using Testing::Fault;
using testing::HasSubstr;
using testing::Not;

/// Leaves only these variables of libcurl's proxies set.
void SetProxies(const std::vector<std::pair<const char*, const char*>>& variables) {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"}) {
    unsetenv(name);
  }
  for (const auto& [name, value] : variables) setenv(name, value, 1);
}

class HttpTest : public Testing::EngineTest {
 protected:
  HttpTest() { WriteFile(site.Folder() / "file", "0123456789"); }

  HttpResponse Get(HttpRequest request) { return Await(Http::Get(std::move(request))); }

  /// As on a device that trusts the server's certificate.
  HttpResponse GetTrusting(const Testing::TlsServer& server, const std::string& path) const {
    const Path trusted = folder / "trusted.pem";
    WriteFile(trusted, server.Certificate());
    HttpAttempt attempt(server.Url() + path, {});
    curl_easy_setopt(attempt.Handle(), CURLOPT_CAINFO, trusted.c_str());
    return attempt.Conclude(curl_easy_perform(attempt.Handle()));
  }

  Testing::Site site{folder / "site"};
  std::string url = site.Url() + "/file";
};

TEST_F(HttpTest, EndsWithTheKindOfItsFailure) {
  EXPECT_EQ(Get({.url = url}).body, "0123456789");

  const std::vector<std::tuple<Fault, HttpResult, const char*>> cases = {
      {Fault::Missing, HttpResult::ProtocolError, "404"},
      {Fault::CutShort, HttpResult::ConnectionError, "5 bytes remaining"},
      {Fault::Stalled, HttpResult::ConnectionError, "timed out"},
  };
  for (const auto& [fault, result, error] : cases) {
    site.Break("file", fault);
    const HttpResponse response = Get({.url = url, .timeoutSeconds = 2});
    EXPECT_EQ(response.result, result) << EnumName(fault);
    EXPECT_THAT(response.error, HasSubstr(error));
    EXPECT_EQ(response.body, "");
  }
}

TEST_F(HttpTest, ATrickleEndsAsSilenceDoes) {
  // 40 bytes at 1.1 a second, which would take 36 s to arrive whole.
  WriteFile(site.Folder() / "slow", std::string(40, 's'));
  site.Break("slow", Fault::Trickle);
  // Its time below the slowest speed shortened from 30 s, as the only change to the attempt.
  HttpAttempt attempt(site.Url() + "/slow", {});
  curl_easy_setopt(attempt.Handle(), CURLOPT_LOW_SPEED_TIME, 10L);
  const auto begun = std::chrono::steady_clock::now();
  const HttpResponse response = attempt.Conclude(curl_easy_perform(attempt.Handle()));
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_THAT(response.error, HasSubstr("too slow"));
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(15));
}

TEST_F(HttpTest, ABodyPastItsCapFailsAsSoonAsThatIsKnown) {
  EXPECT_EQ(Get({.url = url, .largestBody = 10}).body, "0123456789");
  // From its stated length, even before its bytes pass the cap, and from its bytes where none is
  // stated.
  const std::vector<std::tuple<std::optional<Fault>, std::size_t, const char*>> cases = {
      {{}, 9, "the body is larger than 9 bytes"},
      {Fault::CutShort, 9, "the body is larger than 9 bytes"},
      {Fault::Endless, 4 << 10, "the body is larger than 4 KiB"},
      {Fault::Endless, 3 << 20, "the body is larger than 3 MiB"},
  };
  for (const auto& [fault, largest, error] : cases) {
    if (fault) site.Break("file", *fault);
    const HttpResponse response = Get({.url = url, .timeoutSeconds = 60, .largestBody = largest});
    EXPECT_EQ(response.result, HttpResult::DataProcessingError) << error;
    EXPECT_EQ(response.error, error);
    EXPECT_EQ(response.body, "");
  }
}

TEST_F(HttpTest, ReadsNoLocalFile) {
  EXPECT_THAT(Get({.url = "file://" + (site.Folder() / "file").string()}).error,
              HasSubstr("not supported"));
}

TEST_F(HttpTest, RetriesAtTheGivenAddressesUntilOneAnswers) {
  site.Break("file", Fault::CutShort, 1);
  const HttpResponse response = Get({.url = url, .retryUrls = {url + "-not", url, url}});
  EXPECT_EQ(response.body, "0123456789");
  EXPECT_EQ(site.Requests("/file"), 3);
}

TEST_F(HttpTest, ALaneHoldsRequestsBackUntilACancelledOneFreesItsPlace) {
  site.Break("file", Fault::Stalled, 2);
  const auto lane = std::make_shared<const HttpLane>(2);
  CancellationSource source;
  Task<HttpResponse> first = Http::Get({.url = url, .lane = lane}, source.Token());
  Task<HttpResponse> second = Http::Get({.url = url, .lane = lane});
  Task<HttpResponse> third = Http::Get({.url = url + "?third", .lane = lane});
  StepUntil([&] { return site.Requests("/file") >= 2; });
  EXPECT_TRUE(Get({.url = url}).Succeeded()) << "others do not wait for the lane";
  EXPECT_EQ(site.Requests("third"), 0);

  source.Cancel();
  EXPECT_ERROR(Await(std::move(first)), Cancelled, "");
  EXPECT_TRUE(Await(std::move(third)).Succeeded());
  EXPECT_FALSE(second.IsDone());
}

TEST_F(HttpTest, AFailedConnectionNamesTheProxyButNotItsCredentials) {
  SetProxies({{"http_proxy", "http://player:hunter2@127.0.0.1:9"}});
  const HttpResponse response = Get({.url = url});
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_THAT(response.error,
              HasSubstr("through the proxy http://127.0.0.1:9 that http_proxy names"));
  EXPECT_THAT(response.error, Not(HasSubstr("hunter2")));
  EXPECT_THAT(response.error, Not(HasSubstr("player")));

  SetProxies({{"http_proxy", "http://127.0.0.1:9"}, {"no_proxy", "localhost, 127.0.0.1"}});
  EXPECT_EQ(Get({.url = url}).body, "0123456789");
}

TEST_F(HttpTest, TheProxyNamedIsTheOneThatTheEnvironmentSetsForTheAddress) {
  using Variables = std::vector<std::pair<const char*, const char*>>;
  const std::vector<std::tuple<Variables, const char*, std::string>> cases = {
      {{{"https_proxy", "proxy.test:3128"}, {"all_proxy", "socks5://other.test"}},
       "https://cdn.test/a",
       "the proxy http://proxy.test:3128 that https_proxy names"},
      {{{"HTTPS_PROXY", "http://proxy.test"}},
       "https://cdn.test/a",
       "the proxy http://proxy.test that HTTPS_PROXY names"},
      {{{"all_proxy", "socks5h://u:p@proxy.test:1080"}},
       "http://cdn.test/a",
       "the proxy socks5h://proxy.test:1080 that all_proxy names"},
      // libcurl reads HTTP_PROXY in lower case only.
      {{{"HTTP_PROXY", "http://proxy.test"}}, "http://cdn.test/a", ""},
      // And passes over a variable that is set to nothing.
      {{{"https_proxy", ""}, {"all_proxy", "http://proxy.test"}},
       "https://cdn.test/a",
       "the proxy http://proxy.test that all_proxy names"},
      {{{"all_proxy", "http://proxy.test"}, {"no_proxy", ""}, {"NO_PROXY", "cdn.test"}},
       "https://cdn.test/a",
       ""},
      {{{"all_proxy", "http://proxy.test"}, {"no_proxy", "*"}}, "https://cdn.test/a", ""},
      {{{"all_proxy", "http://proxy.test"}, {"NO_PROXY", ".test"}}, "https://a.cdn.test/a", ""},
      {{{"all_proxy", "http://proxy.test"}, {"no_proxy", "dn.test"}},
       "https://cdn.test/a",
       "the proxy http://proxy.test that all_proxy names"},
  };
  for (const auto& [variables, address, proxy] : cases) {
    SetProxies(variables);
    EXPECT_EQ(ProxyFor(address), proxy) << address << " with " << variables.front().first;
  }
}

TEST_F(HttpTest, RefusesACertificateThatIsNotTrustedOrIsForAnotherHost) {
  const Testing::TlsServer server(site.Folder());
  const HttpResponse response = Get({.url = server.Url() + "/file"});
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_THAT(response.error, HasSubstr("self-signed certificate"));

  const Testing::TlsServer other(site.Folder(), "other.test");
  EXPECT_THAT(GetTrusting(other, "/file").error, HasSubstr("'other.test' does not match"));
}

TEST_F(HttpTest, FollowsARedirectUnlessItLeadsFromHttpsToHttp) {
  const Testing::TlsServer server(site.Folder());
  EXPECT_EQ(GetTrusting(server, "/redirect?to=/file").body, "0123456789");
  EXPECT_THAT(GetTrusting(server, "/redirect?to=" + url).error, HasSubstr("from https to http"));
  EXPECT_EQ(site.Requests("/file"), 0);
}

}  // namespace
