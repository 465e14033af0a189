#pragma once
// Process set-up shared by the test mains: sanitizer defaults and the Qt platform.

#include "tovo/utils/SanitizerDefaults.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>

extern "C" {
// Read by the sanitizer runtimes before main; the environment can still override them. On top
// of the options of every sanitized executable of ours (tovo/utils/SanitizerDefaults.h): freed
// memory waits in a quarantine of 32 MB (not 256) before reuse and allocations keep ten frames
// (not thirty): a window test then takes a third less time and half the memory, most of the
// difference page faults on ever fresh memory; a use soon after a free is still caught.
const char* __asan_default_options()
{
    return VELISTRA_ASAN_DEFAULT_OPTIONS ":detect_leaks=1:abort_on_error=0:quarantine_size_mb=32:malloc_context_size=10";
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

/// Gives the test process a home of its own (removed at exit), so that the settings store, the
/// logs and the data folders of concurrently running tests never share files with each other
/// or with the user's own.
inline void UsePrivateHome()
{
    static struct PrivateHome {
        std::string path;
        PrivateHome()
        {
            char pattern[] = "/tmp/velistra-test-home-XXXXXX";
            if (mkdtemp(pattern)) {
                path = pattern;
                setenv("HOME", pattern, 1);
                unsetenv("XDG_DOCUMENTS_DIR");
                unsetenv("XDG_CONFIG_HOME");
                unsetenv("XDG_DATA_HOME");
                unsetenv("XDG_CACHE_HOME");
            }
        }
        ~PrivateHome()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    } home;
}

/// Tests run on the offscreen platform unless their label asked for the real display. On the
/// real display the GL driver is kept loaded to the end, so that LeakSanitizer can name it in
/// its reports (and the suppressions for the driver's own allocations apply).
inline void ChooseQtPlatform()
{
    UsePrivateHome();
    if (!std::getenv("VELISTRA_TEST_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Off screen, the views must not reach an X server that the test run happens to have:
        // its GL driver would be loaded and unloaded behind our back, and the
        // leak check could no longer tell its allocations from ours.
        unsetenv("DISPLAY");
        return;
    }
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    // The software rasteriser's worker threads still run while LeakSanitizer stops the
    // process at exit, which now and then crashes the leak check; render on one thread.
    setenv("LP_NUM_THREADS", "0", 0);
}

} // namespace Tovo::Test
