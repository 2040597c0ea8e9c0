// In the sanitizer build of a test that shows Qt windows: the system's font
// configuration library keeps caches it never frees once Qt has asked it for
// fonts; that is not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
