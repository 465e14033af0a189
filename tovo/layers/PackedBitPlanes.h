#pragma once
// Reading the bit planes of a volume's selection 32 voxels at a time. A width x height plane
// holds voxel (r, c) at bit (r x width + c) mod 32 of word (r x width + c) / 32, in
// width x height / 32 + 1 words.

#include <cstdint>

namespace Tovo::Layers {

/// 32 bits of a plane of wordCount words starting at bit offset (which may lie before the plane
/// or run past its end; such bits read as clear).
inline std::uint32_t Bits32(const std::uint32_t* plane, std::int64_t wordCount, std::int64_t offset)
{
    const std::int64_t word = offset >> 5; // floor, also for negative offsets
    const unsigned shift = static_cast<unsigned>(offset & 31);
    const std::uint32_t low = (word >= 0 && word < wordCount) ? plane[word] : 0u;
    if (shift == 0)
        return low;
    const std::uint32_t high = (word + 1 >= 0 && word + 1 < wordCount) ? plane[word + 1] : 0u;
    return (low >> shift) | (high << (32 - shift));
}

} // namespace Tovo::Layers
