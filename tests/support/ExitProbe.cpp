// Cases run one at a time in a process of their own by the leak-check-at-exit test: what each
// leaves behind is judged by the leak check at the process's exit, not by the case itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace {

// Run with the allocator's quarantine off, so that a block freed is the next one of its size
// handed out again: the library's thread-local block then starts 16 bytes into a page, where
// the sanitizer runtime would read the block's bounds from the allocator's chunk header (see
// tovo/utils/SanitizerDefaults.h). The allocation kept in the block is reachable.
TEST(ExitProbe, KeepsAnAllocationOnlyInALoadedLibrarysThreadLocalBlock)
{
    void* library = dlopen(VELISTRA_THREAD_LOCAL_BLOCK_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto blockSize = reinterpret_cast<std::size_t (*)()>(dlsym(library, "ThreadLocalBlockSize"));
    const auto keep = reinterpret_cast<void* (*)(void*)>(dlsym(library, "KeepInThreadLocalBlock"));
    ASSERT_NE(blockSize, nullptr) << dlerror();
    ASSERT_NE(keep, nullptr) << dlerror();
    auto* kept = new std::array<char, 4000>();

    // A few such places, since the loader takes some blocks of that size for itself first.
    std::vector<void*> held;
    std::vector<void*> pageStarts;
    while (pageStarts.size() < 8 && held.size() < 8 * 4096) {
        void* block = std::malloc(blockSize());
        (reinterpret_cast<std::uintptr_t>(block) % 4096 == 16 ? pageStarts : held).push_back(block);
    }
    ASSERT_EQ(pageStarts.size(), 8u) << "too few blocks of that size start 16 bytes into a page";
    for (void* block : pageStarts)
        std::free(block);
    const void* threadLocal = keep(kept);
    for (void* block : held)
        std::free(block);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(threadLocal) % 4096, 16u)
        << "the thread-local block did not take the freed place";
}

TEST(ExitProbe, DropsAnAllocation)
{
    auto* dropped = new std::array<char, 3000>();
    dropped->fill('x');
    EXPECT_EQ(dropped->back(), 'x');
}

} // namespace
