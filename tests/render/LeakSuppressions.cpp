// The graphics driver (Mesa's software rasteriser and its compiler) keeps allocations for
// the life of the process; the leak checker is told to ignore them, and only them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:swrast_dri\n"
         "leak:libgallium\n"
         "leak:libEGL_mesa\n"
         "leak:libglapi\n"
         "leak:libGLESv2\n";
}
