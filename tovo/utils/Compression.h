#pragma once
// zlib compression of stored payloads (level 1); callers keep both sizes beside the data.

#include <cstddef>

namespace Tovo::Utils {

/// Extra bytes beyond the source size that callers give the compression buffer: 200.
std::size_t CompressMargin();

/// Compresses at zlib level 1; *destinationLength is the buffer size in, the compressed size out.
bool Compress(void* destination, std::size_t* destinationLength, const void* source, std::size_t sourceLength);

/// Decompresses; *destinationLength is the buffer size in, the decompressed size out.
bool Uncompress(void* destination, std::size_t* destinationLength, const void* source, std::size_t sourceLength);

} // namespace Tovo::Utils
