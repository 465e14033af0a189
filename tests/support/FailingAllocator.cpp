/*
 * Routes the executable's global new and delete through malloc and free, with a replaceable rule
 * that can refuse a request. The throwing and nothrow forms share Allocate, so both obey the same
 * rule.
 */
#include "tests/support/FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations made before main find a null rule.
std::atomic<Tovo::Test::AllocationFailure> g_Rule{nullptr};

void* Allocate(std::size_t size) noexcept
{
    // Loaded once, so the pointer tested is the one called even if another thread changes the
    // rule. Zero-byte requests skip the rule and take one byte, as malloc(0) may return null.
    const Tovo::Test::AllocationFailure rule = g_Rule.load();
    if (size != 0 && rule && rule(size))
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size)
{
    void* memory = Allocate(size);
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

} // namespace

namespace Tovo::Test {

void SetAllocationFailure(AllocationFailure rule) { g_Rule = rule; }

} // namespace Tovo::Test

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Every form frees directly, matching the malloc in Allocate.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
