// MD5 over file bytes (model files, uploads): the digest must not depend on how the bytes are
// split into Update calls, and must equal Qt's MD5 of the same bytes.
#include "tovo/math/MD5.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the chunk length of the split feed.
    const std::size_t chunk = size > 0 ? std::size_t(data[0]) + 1 : 1;
    Tovo::Math::MD5 split;
    for (std::size_t offset = 0; offset < size; offset += chunk)
        split.Update(data + offset, size - offset < chunk ? size - offset : chunk);
    unsigned char digest[16];
    split.Final(digest);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(digest), 16).toHex().toUpper();
    if (hex != Tovo::Math::MD5HexBufferQt(data, size))
        std::abort();
    return 0;
}
