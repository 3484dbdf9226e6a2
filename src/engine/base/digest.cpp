/*
 * Hashes bytes through OpenSSL and answers in hexadecimal. Of and OfFile each make a digest, feed
 * it through Add and end with Finish, after which the digest takes no more bytes.
 */
#include "engine/base/digest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>

#include "engine/base/error.h"

namespace Engine {

std::string ToHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  // The byte 0x3f gives "3" and then "f".
  for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 0xf]};
  return text;
}

std::string Digest::Of(Kind kind, std::string_view bytes) {
  Digest digest(kind);
  digest.Add(bytes);
  return digest.Finish();
}

std::string Digest::OfFile(Kind kind, const Path& path) {
  Digest digest(kind);
  std::ifstream file(path, std::ios::binary);
  std::array<char, 65'536> block;
  while (file) {
    file.read(block.data(), block.size());
    // The last read is usually short, so the count matters: 70,000 bytes come as 65,536 and 4,464.
    digest.Add({block.data(), static_cast<std::size_t>(file.gcount())});
  }
  // A file that did not open skips the loop without reaching its end, and so is caught here too.
  if (!file.eof()) throw Error(ErrorKind::Io, "cannot read " + path.string());
  return digest.Finish();
}

Digest::Digest(Kind kind) : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  if (!EVP_DigestInit_ex(context_.get(), kind == Kind::Md5 ? EVP_md5() : EVP_sha256(), nullptr)) {
    throw Error(ErrorKind::NotSupported, "the digest is not available");
  }
}

void Digest::Add(std::string_view bytes) {
  EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

std::string Digest::Finish() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> sum{};
  unsigned size = 0;
  EVP_DigestFinal_ex(context_.get(), sum.data(), &size);
  return ToHex(std::string(sum.begin(), sum.begin() + size));
}

}  // namespace Engine
