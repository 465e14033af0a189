#pragma once
// Process set-up shared by the test mains: sanitizer defaults and the Qt platform.

#include <cstdlib>

extern "C" {
// Read by the sanitizer runtimes before main; the environment can still override them.
const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0";
}
const char* __lsan_default_options()
{
    return "suppressions=" VELISTRA_TEST_SOURCE_DIR "/tests/support/lsan.supp:print_suppressions=0";
}
const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
}

namespace Tovo::Test {

/// Tests run on the offscreen platform unless their label asked for the real display.
inline void ChooseQtPlatform()
{
    if (!std::getenv("VELISTRA_TEST_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
}

} // namespace Tovo::Test
