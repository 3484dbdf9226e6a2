// Under the address sanitizer, a worker whose library crashes would report the crash and exit
// with 1. It is to end by the signal instead, as it does in a build without the sanitizers, so
// that the publisher says the same of it in both.

extern "C" {

// NOLINTNEXTLINE(bugprone-reserved-identifier)
const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}
}
