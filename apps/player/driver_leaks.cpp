// The graphics driver keeps some memory until the process ends, and so does the library by which
// SDL looks for the desktop's message bus. These hooks make the leak checker pass over that memory,
// and over nothing else.

extern "C" {

// NOLINTNEXTLINE(bugprone-reserved-identifier)
const char* __lsan_default_suppressions() {
  return "leak:_dri.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libgallium\n"
         "leak:libdbus-1.so\n";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
const char* __lsan_default_options() { return "print_suppressions=0"; }

// A library that has been unloaded has no name that a suppression could match.
int dlclose(void* /*library*/) { return 0; }
}
