/*
 * Checks the compression helpers against an independent zlib and against their own inverse.
 * Generated, repeatable payloads are packed into a buffer sized by CompressBound, then unpacked
 * and compared. The length argument works both ways: it enters as the capacity of the output and
 * leaves as the number of bytes written, so it has to be set again before another call. The last
 * test covers refusals.
 */
#include "tovo/utils/Compression.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tovo::Utils::Compress;
using Tovo::Utils::CompressBound;
using Tovo::Utils::Uncompress;

// A volume-like payload: a smooth 16-bit ramp with some noise (compressible, not trivially).
std::vector<unsigned char> Payload(size_t size)
{
    // The sine keeps values between 200 and 1807 with the noise of 0 to 7 added, so the cast to
    // unsigned never meets a negative number and two bytes hold every sample, low byte first.
    std::vector<unsigned char> data(size);
    unsigned state = 12345;
    for (size_t i = 0; i < size; i += 2)
    {
        state = state * 1103515245u + 12345u;
        const unsigned value = static_cast<unsigned>(1000 + 800 * std::sin(i * 0.001)) + ((state >> 16) & 7);
        data[i] = static_cast<unsigned char>(value);
        // An odd size ends in half a sample: for 300001 the last pass has i = 300000 and writes
        // the low byte alone.
        if (i + 1 < size)
            data[i + 1] = static_cast<unsigned char>(value >> 8);
    }
    return data;
}

QByteArray PythonCompressLevel1(const std::vector<unsigned char>& data)
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/in.bin");
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(data.size()));
    // Closing flushes the bytes to disk before the other process reads them.
    file.close();
    QByteArray out;
    const QString script = "import sys,zlib\n"
                           "sys.stdout.buffer.write(zlib.compress(open(sys.argv[1],'rb').read(),1))\n";
    // An empty result can only mean failure, since zlib output has a header and checksum even for
    // empty input.
    if (Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", script, file.fileName()}, &out) != 0)
        return {};
    return out;
}

TEST(Compression, OutputEqualsPythonZlibLevel1AndRoundTrips)
{
    for (size_t size : {size_t{0}, size_t{1}, size_t{1000}, size_t{300001}})
    {
        SCOPED_TRACE(size);
        const std::vector<unsigned char> data = Payload(size);
        std::vector<unsigned char> packed(CompressBound(size));
        size_t packedLength = packed.size();
        ASSERT_TRUE(Compress(packed.data(), &packedLength, data.data(), data.size()));
        ASSERT_LE(packedLength, packed.size());

        const QByteArray reference = PythonCompressLevel1(data);
        ASSERT_FALSE(reference.isEmpty());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(packed.data()), static_cast<int>(packedLength)), reference);

        // The spare byte holds a marker, and the capacity passed below leaves it out, so a write
        // past the end shows.
        std::vector<unsigned char> back(size + 1, 0xAA);
        size_t backLength = size;
        ASSERT_TRUE(Uncompress(back.data(), &backLength, packed.data(), packedLength));
        EXPECT_EQ(backLength, size);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
        EXPECT_EQ(back[size], 0xAA) << "nothing written beyond the stated length";
    }
}

TEST(Compression, DataThatDoesNotCompressFitsTheBound)
{
    // Random bytes grow under deflate by more than a fixed margin (about 650 bytes for 2 MiB);
    // a layer like this must still save.
    for (size_t size : {size_t{1}, size_t{65536}, size_t{2} << 20}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> data(size);
        unsigned state = 99;
        for (unsigned char& byte : data) {
            state = state * 1103515245u + 12345u;
            // Takes bits 23 to 30, because the low bits of such a generator repeat after short
            // periods and would compress.
            byte = static_cast<unsigned char>(state >> 23);
        }
        std::vector<unsigned char> packed(CompressBound(size));
        size_t packedLength = packed.size();
        ASSERT_TRUE(Compress(packed.data(), &packedLength, data.data(), data.size()));
        std::vector<unsigned char> back(size);
        size_t backLength = size;
        ASSERT_TRUE(Uncompress(back.data(), &backLength, packed.data(), packedLength));
        EXPECT_EQ(back, data);
    }
}

TEST(Compression, TooSmallBuffersAndDamagedDataFail)
{
    const std::vector<unsigned char> data = Payload(5000);
    std::vector<unsigned char> packed(CompressBound(data.size()));
    // The buffer is large enough; the stated capacity of 10 is what must be obeyed.
    size_t packedLength = 10;
    EXPECT_FALSE(Compress(packed.data(), &packedLength, data.data(), data.size()));

    packedLength = packed.size();
    ASSERT_TRUE(Compress(packed.data(), &packedLength, data.data(), data.size()));
    std::vector<unsigned char> back(data.size());
    size_t backLength = data.size() - 1;
    EXPECT_FALSE(Uncompress(back.data(), &backLength, packed.data(), packedLength));

    // Flips four bits in the middle of the stream, while its length and header stay intact.
    packed[packedLength / 2] ^= 0x55;
    backLength = back.size();
    EXPECT_FALSE(Uncompress(back.data(), &backLength, packed.data(), packedLength));
    backLength = back.size();
    // Three bytes cover the two-byte zlib header and hardly any data, as in a cut-off file.
    EXPECT_FALSE(Uncompress(back.data(), &backLength, packed.data(), 3));
}

} // namespace
