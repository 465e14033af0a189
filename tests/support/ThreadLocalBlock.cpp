// A library with thread-local data, opened by the exit probe: each thread that touches the data
// gets a block of its own from malloc, the way the dynamically loaded Qt plug-ins and GL
// drivers of the tests get theirs.
#include <cstddef>

struct ThreadLocalBlock {
    void* kept;
    char rest[32];
};

thread_local ThreadLocalBlock threadLocalBlock;

/// The size of a thread's block.
extern "C" std::size_t ThreadLocalBlockSize()
{
    return sizeof(ThreadLocalBlock);
}

/// Keeps the pointer in the calling thread's block only; returns the block.
extern "C" void* KeepInThreadLocalBlock(void* pointer)
{
    threadLocalBlock.kept = pointer;
    return &threadLocalBlock;
}
