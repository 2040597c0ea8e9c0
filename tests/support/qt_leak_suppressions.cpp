// In the sanitizer build of a test that shows Qt windows: the suppressions of
// qt_leaks.supp (the font configuration library's caches, which it never
// frees once Qt has asked it for fonts, are not ours), compiled in.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
