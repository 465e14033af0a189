#pragma once
// Arrays of millions of records whose memory is first touched by the code that fills them.

#include "tovo/utils/ParallelSlabs.h"
#include "tovo/utils/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace Tovo::Utils {

/// Storage for count records whose pages are advised for huge pages, so that neither making nor
/// filling the records pays a page fault per 4 KiB; null when the memory cannot be had. It is
/// released with delete[] of the records made in it, as any array new-expression's.
template <typename Record>
void* NewLargeStorage(std::size_t count)
{
    static_assert(std::is_trivially_destructible_v<Record>, "records are released without destruction");
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(Record))
        return nullptr;
    const std::size_t bytes = count == 0 ? 1 : count * sizeof(Record);
    // Records aligned beyond the default take the aligned operator new[], which delete[] of
    // such records pairs with.
    void* storage = alignof(Record) > __STDCPP_DEFAULT_NEW_ALIGNMENT__
        ? ::operator new[](bytes, std::align_val_t(alignof(Record)), std::nothrow)
        : ::operator new[](bytes, std::nothrow);
    if (storage)
        Platform::AdviseHugePages(storage, bytes);
    return storage;
}

/// A new array of count default-initialised records (records without a default value are left
/// as they are) on huge pages (NewLargeStorage); null when the memory cannot be had.
template <typename Record>
std::unique_ptr<Record[]> NewLargeArray(std::size_t count)
{
    void* storage = NewLargeStorage<Record>(count);
    if (!storage)
        return nullptr;
    // The reserved placement form of new[] adds no array cookie, so the records start at storage
    // and delete[] hands operator delete[] the pointer operator new[] gave. Records with a
    // default value are made by slabs side by side: one thread writing them all would also take
    // every page fault of the array in turn.
    Record* records = static_cast<Record*>(storage);
    if constexpr (std::is_trivially_default_constructible_v<Record>)
        ::new (storage) Record[count];
    else
        ParallelSlabs(count, std::size_t(1) << 16,
                      [records](std::size_t from, std::size_t to) { ::new (records + from) Record[to - from]; });
    return std::unique_ptr<Record[]>(records);
}

/// A new array of count plain records on huge pages (NewLargeStorage) whose bytes are left as
/// they are, for a builder that writes every record before any is read: making millions of
/// default records first costs as much again as writing them. Null when the memory cannot be
/// had.
template <typename Record>
std::unique_ptr<Record[]> NewUnfilledArray(std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<Record>, "records are plain bytes until they are written");
    return std::unique_ptr<Record[]>(static_cast<Record*>(NewLargeStorage<Record>(count)));
}

/// Releases an array NewZeroedArray made.
struct FreeZeroedArray {
    void operator()(void* records) const { std::free(records); }
};

/// An array of plain records whose bytes start all zero.
template <typename Record>
using ZeroedArray = std::unique_ptr<Record[], FreeZeroedArray>;

/// A new array of count records with all bytes zero; null when the memory cannot be had. An
/// array the allocator takes fresh from the system (as it does large ones) comes zeroed by the
/// system without being written, and it is left on small pages, so an array of which only a few
/// places are ever written costs only the pages those lie in.
template <typename Record>
ZeroedArray<Record> NewZeroedArray(std::size_t count)
{
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) <= alignof(std::max_align_t),
                  "records are made by zeroing their bytes");
    return ZeroedArray<Record>(static_cast<Record*>(std::calloc(count == 0 ? 1 : count, sizeof(Record))));
}

/// A new array of count records with all bytes zero, advised for huge pages (NewLargeStorage),
/// for an array most of whose pages are written: the system hands its pages out zeroed, a huge
/// page a fault. Null when the memory cannot be had.
template <typename Record>
ZeroedArray<Record> NewZeroedLargeArray(std::size_t count)
{
    ZeroedArray<Record> records = NewZeroedArray<Record>(count);
    if (records)
        Platform::AdviseHugePages(records.get(), count * sizeof(Record));
    return records;
}

/// Releases a block NewPageAlignedBytes made.
struct FreePageAlignedBytes {
    static constexpr std::size_t Alignment = std::size_t(64) << 10;
    void operator()(char* bytes) const { ::operator delete[](bytes, std::align_val_t(Alignment)); }
};

/// A block of bytes that starts on a page boundary.
using PageAlignedBytes = std::unique_ptr<char[], FreePageAlignedBytes>;

/// A new block of count bytes (left as they are) starting on a page boundary, for file reads:
/// the system copies file pages into a block that starts on a page several times faster than
/// into one that starts a few bytes past it, as memory from the allocator does. The boundary is
/// that of the largest pages in use (64 KiB), so it holds for every page size. Null when the
/// memory cannot be had.
inline PageAlignedBytes NewPageAlignedBytes(std::size_t count)
{
    return PageAlignedBytes(static_cast<char*>(::operator new[](
        count == 0 ? 1 : count, std::align_val_t(FreePageAlignedBytes::Alignment), std::nothrow)));
}

} // namespace Tovo::Utils
