#include "engine/net/http.h"

#include <httplib.h>
#include <openssl/x509.h>

#include "engine/base/format.h"
#include "engine/base/scope_guard.h"
#include "support/site.h"

namespace {

using namespace Engine;
using Testing::Fault;
using testing::HasSubstr;

class HttpTest : public Testing::EngineTest {
 protected:
  HttpTest() { WriteFile(site.Folder() / "file", "0123456789"); }

  HttpResponse Get(HttpRequest request) { return Await(Http::Get(std::move(request))); }

  Testing::Site site{folder / "site"};
  std::string url = site.Url() + "/file";
};

TEST_F(HttpTest, EndsWithTheKindOfItsFailure) {
  EXPECT_EQ(Get({.url = url}).body, "0123456789");

  const std::tuple<Fault, HttpResult, const char*> cases[] = {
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

TEST_F(HttpTest, RefusesACertificateThatNobodyVouchesFor) {
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key.get());
  X509_sign(certificate.get(), key.get(), EVP_sha256());

  httplib::SSLServer server(certificate.get(), key.get());
  server.set_mount_point("/", site.Folder());
  const int port = server.bind_to_any_port("127.0.0.1");
  const std::jthread thread([&] { server.listen_after_bind(); });
  const ScopeGuard stopper([&] { server.stop(); });

  const HttpResponse response = Get({.url = Format("https://127.0.0.1:{0}/file", port)});
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_THAT(response.error, HasSubstr("self-signed certificate"));
}

}  // namespace
