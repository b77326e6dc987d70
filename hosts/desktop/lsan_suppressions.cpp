// Only read when the program runs under the leak checker (sanitizer builds).
// The font libraries keep per-font caches the leak checker cannot follow;
// leaks in our own code are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libSDL2_ttf\nleak:libSDL2-2.0.so\nleak:"
           "libfontconfig.so\n";
}
