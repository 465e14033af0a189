#pragma once
// Replaces the global allocation functions of the one test executable that lists
// FailingAllocator.cpp among its sources, so its tests can make chosen requests fail. Such an
// executable holds nothing else: no other test expects requests to fail.

#include <cstddef>

namespace Tovo::Test {

/// Asked for every request of at least one byte: true makes that request fail (nullptr, or
/// std::bad_alloc from a throwing new). It must not allocate.
using AllocationFailure = bool (*)(std::size_t size);

/// Sets the rule; nullptr lets every request through.
void SetAllocationFailure(AllocationFailure rule);

} // namespace Tovo::Test
