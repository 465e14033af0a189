#include "tovo/math/MD5.h"

#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace MD5TestCases {

using namespace Tovo::Math;

namespace {

QByteArray Digest(MD5& md5)
{
    unsigned char digest[16];
    md5.Final(digest);
    return QByteArray(reinterpret_cast<const char*>(digest), 16).toHex().toUpper();
}

QByteArray DigestOf(const QByteArray& data)
{
    MD5 md5;
    md5.Update(data.constData(), static_cast<std::size_t>(data.size()));
    return Digest(md5);
}

// The digest md5sum prints for the bytes, in upper case.
QByteArray Md5sum(const QByteArray& data)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile file(dir.filePath("data.bin"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(data), data.size());
    file.close();
    QByteArray output;
    EXPECT_EQ(Tovo::Test::RunProgram("md5sum", {file.fileName()}, &output), 0);
    return output.left(32).toUpper();
}

QByteArray RandomBytes(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = static_cast<char>(random());
    return data;
}

} // namespace

TEST(MathMD5, Rfc1321TestSuite)
{
    const struct {
        const char* text;
        const char* digest;
    } suite[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : suite) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DigestOf(c.text), QByteArray(c.digest));
        EXPECT_EQ(MD5HexBufferQt(c.text, std::strlen(c.text)), QByteArray(c.digest));
    }
}

TEST(MathMD5, MatchesMd5sumAcrossBlockBoundariesAndFeedPatterns)
{
    const int sizes[] = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000,
                         (1 << 20) + 3};
    const int chunkPatterns[][4] = {{1 << 30, 0, 0, 0}, {1, 63, 2, 64}, {63, 2, 0, 0},
                                    {7, 130, 64, 0}};
    for (int size : sizes) {
        const QByteArray data = RandomBytes(size, 1000u + size);
        const QByteArray expected = Md5sum(data);
        for (const auto& pattern : chunkPatterns) {
            SCOPED_TRACE(testing::Message() << "size " << size << " first chunk " << pattern[0]);
            MD5 md5;
            int offset = 0;
            for (int k = 0; offset < size; k = (k + 1) % 4) {
                const int chunk = std::min(pattern[k] == 0 ? 1 : pattern[k], size - offset);
                md5.Update(data.constData() + offset, static_cast<std::size_t>(chunk));
                md5.Update(data.constData(), 0); // nothing
                offset += chunk;
            }
            EXPECT_EQ(Digest(md5), expected);
        }
        EXPECT_EQ(MD5HexBufferQt(data.constData(), static_cast<std::size_t>(size)), expected);
    }
}

TEST(MathMD5, NumberEncodingsFeedFixedBytes)
{
    struct Case {
        const char* name;
        void (*feed)(MD5&);
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UpdateFloat(1.0005)", [](MD5& m) { m.UpdateFloat(1.0005f); }, QByteArray("\xE8\x03\x00\x00", 4)},
        {"UpdateFloat(-0.0019)", [](MD5& m) { m.UpdateFloat(-0.0019f); }, QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"UpdateFloat(-2.5)", [](MD5& m) { m.UpdateFloat(-2.5f); }, QByteArray("\x3C\xF6\xFF\xFF", 4)},
        {"UpdateFloat(0.0009)", [](MD5& m) { m.UpdateFloat(0.0009f); }, QByteArray("\x00\x00\x00\x00", 4)},
        {"UpdateInt(258)", [](MD5& m) { m.UpdateInt(258); }, QByteArray("\x02\x01\x00\x00", 4)},
        {"UpdateInt(-2)", [](MD5& m) { m.UpdateInt(-2); }, QByteArray("\xFE\xFF\xFF\xFF", 4)},
        {"UpdateByte(0x1FF)", [](MD5& m) { m.UpdateByte(0x1FF); }, QByteArray("\xFF", 1)},
        {"UpdateByte(-128)", [](MD5& m) { m.UpdateByte(-128); }, QByteArray("\x80", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MD5 md5;
        c.feed(md5);
        EXPECT_EQ(Digest(md5), DigestOf(c.bytes));
    }
}

TEST(MathMD5, HexStringFeedsTheTextOncePerByte)
{
    EXPECT_EQ(MD5HexBufferQt("abc", 3), QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(MD5HexString(""), QByteArray("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(MD5HexBuffer("", 0), QByteArray("D41D8CD98F00B204E9800998ECF8427E"));
    for (const QByteArray& text : {QByteArray("abc"), QByteArray("x"), QByteArray("Password_1!"),
                                  QByteArray("\xC4\x85\x00z", 4), RandomBytes(100, 5u)}) {
        SCOPED_TRACE(text.toHex().toStdString());
        const QByteArray repeated = text.repeated(text.size());
        const QByteArray hex = MD5HexString(text);
        EXPECT_EQ(hex, Md5sum(repeated));
        EXPECT_EQ(hex, MD5HexBuffer(text.constData(), static_cast<std::size_t>(text.size())));
        EXPECT_EQ(hex.size(), 32);
        EXPECT_EQ(hex, hex.toUpper());
    }
    EXPECT_EQ(MD5HexString("abc"), Md5sum("abcabcabc"));
}

}  // namespace MD5TestCases
