/*
 * Compresses and decompresses whole memory buffers with zlib's one-shot calls. The length goes in
 * as capacity and is overwritten on failure too, so the returned bool decides whether the output
 * counts.
 */
#include "tovo/utils/Compression.h"

#include <zlib.h>

namespace Tovo::Utils {

// Stops the build where unsigned long is narrower than size_t, as on 64-bit Windows.
static_assert(sizeof(uLongf) >= sizeof(std::size_t), "zlib lengths must hold every buffer size");

std::size_t CompressBound(std::size_t sourceLength) { return compressBound(sourceLength); }

bool Compress(void* destination, std::size_t* destinationLength, const void* source, std::size_t sourceLength)
{
    uLongf length = *destinationLength;
    const int status = compress2(static_cast<Bytef*>(destination), &length,
                                 static_cast<const Bytef*>(source), sourceLength, 1);
    *destinationLength = length;
    return status == Z_OK;
}

bool Uncompress(void* destination, std::size_t* destinationLength, const void* source, std::size_t sourceLength)
{
    uLongf length = *destinationLength;
    const int status = uncompress(static_cast<Bytef*>(destination), &length,
                                  static_cast<const Bytef*>(source), sourceLength);
    *destinationLength = length;
    // False also covers a destination that is too small and a stream that ends early.
    return status == Z_OK;
}

} // namespace Tovo::Utils
