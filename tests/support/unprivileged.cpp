/*
 * Clears the effective capabilities of the calling thread by raw system calls, and puts the saved
 * sets back at the end.
 */
#include "support/unprivileged.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "engine/base/error.h"

namespace Testing {
namespace {

// Of the calling thread alone.
__user_cap_header_struct ThisThread() { return {.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0}; }

}  // namespace

Unprivileged::Unprivileged() {
  __user_cap_header_struct header = ThisThread();
  if (syscall(SYS_capget, &header, held_.data()) != 0) {
    throw Engine::Error(Engine::ErrorKind::Io, "cannot read the capabilities of the thread");
  }
  // The copy loses its effective bits alone. The permitted ones stay, as the kernel lets a thread
  // raise an effective capability again only from those.
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> none = held_;
  for (__user_cap_data_struct& set : none) set.effective = 0;
  if (syscall(SYS_capset, &header, none.data()) != 0) {
    throw Engine::Error(Engine::ErrorKind::Io, "cannot give up the capabilities of the thread");
  }
}

Unprivileged::~Unprivileged() {
  __user_cap_header_struct header = ThisThread();
  syscall(SYS_capset, &header, held_.data());
}

}  // namespace Testing
