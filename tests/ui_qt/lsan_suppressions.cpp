// In the sanitizer build: the system's font configuration library keeps
// caches it never frees once Qt has asked it for fonts; that is not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
