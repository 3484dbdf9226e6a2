/*
 * Joins a host given at construction with a file name, for a main and a fallback address.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/package/package_store.h"

namespace Quarn::GameFramework {

/// The addresses of the package's files on two hosts.
class RemoteServices final : public Engine::RemoteAddresses {
 public:
  RemoteServices(std::string defaultHostServer, std::string fallbackHostServer)
      : defaultHostServer_(std::move(defaultHostServer)),
        fallbackHostServer_(std::move(fallbackHostServer)) {}

  // A slash is put in whatever the host ends with, so hosts are given without one: "host" and
  // "a.bin" make "host/a.bin".
  std::string GetRemoteMainURL(const std::string& fileName) const override {
    return defaultHostServer_ + "/" + fileName;
  }
  std::string GetRemoteFallbackURL(const std::string& fileName) const override {
    return fallbackHostServer_ + "/" + fileName;
  }

 private:
  std::string defaultHostServer_;
  std::string fallbackHostServer_;
};

}  // namespace Quarn::GameFramework
