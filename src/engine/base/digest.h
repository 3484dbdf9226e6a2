#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/files.h"

struct evp_md_ctx_st;

namespace Engine {

/// Each byte as two lower-case hexadecimal digits.
std::string ToHex(std::string_view bytes);

/// A running MD5 or SHA-256, answered in lower-case hexadecimal.
class Digest {
 public:
  enum class Kind { Md5, Sha256 };

  static std::string Of(Kind kind, std::string_view bytes);
  /// Reads the file block by block; one that cannot be read is an I/O error.
  static std::string OfFile(Kind kind, const Path& path);

  explicit Digest(Kind kind);

  void Add(std::string_view bytes);
  std::string Finish();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

}  // namespace Engine
