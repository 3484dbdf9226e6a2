/*
 * Runs an https server for tests on a free loopback port and stops it with the object. The
 * constructor makes a key, signs a certificate with that same key, keeps the certificate as PEM,
 * binds the port and then leaves the blocking accept loop to a thread.
 */
#include "support/tls_server.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "engine/base/format.h"

namespace Testing {
namespace {

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

Owned<X509> SelfSigned(EVP_PKEY* key, const std::string& name) {
  Owned<X509> certificate(X509_new(), X509_free);
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), subject);
  // Valid from a minute ago, so that a slightly slow clock still accepts it, until an hour from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_sign(certificate.get(), key, EVP_sha256());
  return certificate;
}

std::string PemOf(const X509* certificate) {
  const Owned<BIO> memory(BIO_new(BIO_s_mem()), BIO_free_all);
  PEM_write_bio_X509(memory.get(), certificate);
  char* text = nullptr;
  // The text belongs to the BIO, so it is copied into the string before the BIO is freed.
  const long size = BIO_get_mem_data(memory.get(), &text);
  return {text, text + size};
}

}  // namespace

TlsServer::TlsServer(const Engine::Path& folder, const std::string& certifiedName) {
  const Owned<EVP_PKEY> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  const Owned<X509> certificate = SelfSigned(key.get(), certifiedName);
  certificate_ = PemOf(certificate.get());

  http_ = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
  http_->set_mount_point("/", folder);
  http_->Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
    response.set_redirect(request.get_param_value("to"));
  });
  // Binding comes before the thread, since the address needs the port it yields.
  url_ = Engine::Format("https://127.0.0.1:{0}", http_->bind_to_any_port("127.0.0.1"));
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  while (!http_->is_running()) std::this_thread::yield();
}

TlsServer::~TlsServer() {
  // Ends the loop in the thread; the join would otherwise wait forever.
  http_->stop();
  thread_.join();
}

}  // namespace Testing
