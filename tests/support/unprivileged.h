#pragma once

#include <linux/capability.h>

#include <array>

namespace Testing {

/// While it lives, the calling thread is held to the permissions of files as any user is, even as
/// root, as CI runs the tests: the capabilities that pass over them are out of its effective set.
/// They come back once it ends.
class Unprivileged {
 public:
  Unprivileged();
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;
  ~Unprivileged();

 private:
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> held_{};
};

}  // namespace Testing
