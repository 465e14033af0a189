#pragma once
// zlib compression of stored payloads (level 1); callers keep both sizes beside the data.

#include <cstddef>
#include <cstdint>

namespace Tovo::Utils {

/// zlib never inflates one stored byte to more than this many: a stated size beyond the stored
/// size times this ratio marks a broken record.
inline constexpr std::uint64_t kMaxInflateRatio = 1032;

/// The buffer size that Compress needs at most for sourceLength bytes (zlib's bound, which also
/// holds data that does not compress at all).
std::size_t CompressBound(std::size_t sourceLength);

/// Compresses at zlib level 1; *destinationLength is the buffer size in, the compressed size out.
bool Compress(void* destination, std::size_t* destinationLength, const void* source, std::size_t sourceLength);

/// Decompresses; *destinationLength is the buffer size in, the decompressed size out.
bool Uncompress(void* destination, std::size_t* destinationLength, const void* source, std::size_t sourceLength);

} // namespace Tovo::Utils
