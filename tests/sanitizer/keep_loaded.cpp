// Sanitizer builds only: shared libraries are never unloaded, so the leak check at
// exit can still name the system library a leaked block came from.
extern "C" int dlclose(void*) { return 0; }
