/*
 * Checks the counted string formats used on streams and the conversions between wide, 8-bit and
 * UTF-8 text. A string is stored as a four-byte little-endian count followed by that many bytes,
 * or by that many four-byte code points for wide text. Python scripts decode what the writers
 * produced and encode what a reader gets, so a mistake made alike in writer and reader cannot go
 * unnoticed. A python3 must therefore be available. Other cases feed damaged counts, choose codecs
 * and switch the process-wide default locale.
 */
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace StringUtilsTestCases {

using namespace Tovo::Utils::StringUtils;

// Runs a python3 snippet with the bytes on standard input path argv[1]; returns its output.
QByteArray Python(const QString& script, const QByteArray& input)
{
    QTemporaryDir folder;
    QFile file(folder.path() + "/in.bin");
    // Failures come back as marker texts that match no expected output, so they show up as a
    // failed comparison in the calling test.
    if (!file.open(QIODevice::WriteOnly))
        return "<cannot write>";
    file.write(input);
    // Closing flushes the buffered bytes to disk; the script opens the file by name and might
    // otherwise find it incomplete.
    file.close();
    QByteArray out;
    const int code = Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", script, file.fileName()}, &out);
    // Trimming removes the line end that print adds, and for an empty string also the space after
    // the count, leaving "0".
    return code == 0 ? out.trimmed() : QByteArray("<python failed>");
}

// Decodes a wide stream string independently: prints the count and the code points.
const char* kDecodeWide =
    "import struct,sys\n"
    "d=open(sys.argv[1],'rb').read()\n"
    "n,=struct.unpack_from('<I',d,0)\n"
    "assert len(d)==4+4*n, len(d)\n"
    "print(n, ' '.join('%x'%c for c in struct.unpack_from('<%dI'%n,d,4)))\n";

TEST(WideStreamString, ByteLayoutMatchesIndependentDecoder)
{
    struct Case
    {
        const char* name;
        std::wstring text;
        QByteArray decoded;
    };
    // The count is of code points, not of characters held: D83D and DE00 join to 1F600, so three
    // characters are stored with the count 2. The writer must therefore know the joined length
    // before it writes the count.
    const Case cases[] = {
        {"empty", L"", "0"},
        {"ascii", L"Ab", "2 41 62"},
        {"latin and cyrillic", L"\u00e9\u0416", "2 e9 416"},
        {"outside the basic plane", std::wstring(1, static_cast<wchar_t>(0x1F600)), "1 1f600"},
        {"surrogate pair held in two characters", std::wstring{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00), L'x'}, "2 1f600 78"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        EXPECT_TRUE(WriteWStringToStream(out, c.text));
        const QByteArray bytes = QByteArray::fromStdString(out.str());
        EXPECT_EQ(Python(kDecodeWide, bytes), c.decoded);
        if (c.text.empty())
        {
            // Empty text still writes its count, four zero bytes, so a reader finds a field there.
            EXPECT_EQ(bytes, QByteArray(4, '\0'));
        }
    }
    // Four bytes of count and three code points of four bytes each: 4 + 3 * 4 = 16.
    EXPECT_EQ(WStringStreamSize(L"abc"), 16u);
}

TEST(WideStreamString, ReadsWhatAnIndependentEncoderWrote)
{
    QByteArray encoded;
    const QString script = "import struct,sys\n"
                           "cps=[0x48,0xe9,0x1f600,0]\n"
                           "sys.stdout.buffer.write(struct.pack('<I%dI'%len(cps),len(cps),*cps)+b'tail')\n";
    ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", script}, &encoded), 0);
    std::istringstream in(encoded.toStdString());
    std::wstring text;
    EXPECT_TRUE(ReadWStringFromStream(in, text));
    // The zero code point belongs to the text and does not end it, since the count alone sets the
    // length.
    EXPECT_EQ(text, (std::wstring{L'H', L'\u00e9', static_cast<wchar_t>(0x1F600), L'\0'}));
    // The reader must take exactly 4 + 4 * 4 = 20 bytes, so that whatever follows in the stream
    // can be read next.
    std::string rest(4, '\0');
    in.read(&rest[0], 4);
    EXPECT_EQ(rest, "tail");
}

TEST(ByteStreamString, ByteLayoutAndRoundTrip)
{
    // The length is given explicitly because the text holds a zero byte, at which a plain literal
    // would end.
    const std::string text("r\0aw\xff bytes", 11);
    std::ostringstream out;
    EXPECT_TRUE(WriteStringToStream(out, text));
    EXPECT_EQ(StringStreamSize(text), 15u);
    const QByteArray decoded = Python("import struct,sys\n"
                                      "d=open(sys.argv[1],'rb').read()\n"
                                      "n,=struct.unpack_from('<I',d,0)\n"
                                      "assert len(d)==4+n\n"
                                      "print(n, d[4:].hex())\n",
                                      QByteArray::fromStdString(out.str()));
    EXPECT_EQ(decoded, "11 72006177ff206279746573");

    std::istringstream in(out.str());
    // Old content shows that the reader replaces the string and does not append to it.
    std::string back = "old";
    EXPECT_TRUE(ReadBytesStringFromStream(in, back));
    EXPECT_EQ(back, text);
}

// Every reader fails cleanly on a count that the stream cannot satisfy.
TEST(StreamStringReaders, TruncatedOrOversizedCountsFailCleanly)
{
    Tovo::Test::LogCapture log;
    // Explicit lengths keep the zero bytes. The split literals keep letters such as "ab" out of
    // the hex escape before them, which would take them as digits. In the last input 2^30 * 4 is
    // 2^32, which is 0 in 32 bits, so a size check in that width would let the count through.
    const std::string inputs[] = {
        std::string(),                               // no count
        std::string("\x03\x00", 2),                  // half a count
        std::string("\x03\x00\x00\x00" "ab", 6),     // count 3, two bytes
        std::string("\xff\xff\xff\xff" "abcdefgh", 12), // count 2^32-1 (x4 for wide text)
        std::string("\x00\x00\x00\x40" "abcd", 8),   // count 2^30: x4 wraps in 32-bit math
    };
    for (const std::string& input : inputs)
    {
        SCOPED_TRACE(QByteArray::fromStdString(input).toHex().toStdString());
        {
            std::istringstream in(input);
            // A failed read must also clear the old text, so a caller that overlooks the result
            // does not go on with stale content.
            std::wstring text = L"old";
            EXPECT_FALSE(ReadWStringFromStream(in, text));
            EXPECT_TRUE(text.empty());
            EXPECT_TRUE(in.fail());
        }
        {
            std::istringstream in(input);
            std::string text = "old";
            EXPECT_FALSE(ReadBytesStringFromStream(in, text));
            EXPECT_TRUE(text.empty());
            EXPECT_TRUE(in.fail());
        }
        {
            std::istringstream in(input);
            std::wstring text = L"old";
            // For this reader only the result and the stream state are checked; what the text
            // holds after a failure is left open.
            EXPECT_FALSE(ReadCountedStringFromStream(in, text));
            EXPECT_TRUE(in.fail());
        }
    }
}

TEST(CountedString, LogsWhichReadFailed)
{
    Tovo::Test::LogCapture log;
    std::wstring text;
    std::istringstream noCount(std::string("\x01", 1));
    EXPECT_FALSE(ReadCountedStringFromStream(noCount, text));
    std::istringstream shortText(std::string("\x05\x00\x00\x00" "ab", 6));
    EXPECT_FALSE(ReadCountedStringFromStream(shortText, text));
    // The message tells the stage: without a number the count itself was incomplete, with (1) the
    // count 5 was read but only two bytes followed.
    EXPECT_EQ(log.Lines(), (QStringList{"StringUtils::ReadStringFromStream read error",
                                                 "StringUtils::ReadStringFromStream read error (1)"}));
}

TEST(CountedString, DecodesEightBitTextUpToFirstZeroInTheChosenCodec)
{
    struct Case
    {
        const char* codec;
        std::string bytes;
        std::wstring expected;
    };
    // The codec decides the outcome: byte 80 is the euro sign in Windows-1252 but a control
    // character in Latin-1, and b1 is a different letter or sign in each code page. In the first
    // case the zero ends the text after four characters.
    const Case cases[] = {
        {kDefault8BitCodec, std::string("caf\xe9\0junk", 8), L"caf\u00e9"},
        {kDefault8BitCodec, "\x80\x9c", L"\u20ac\u0153"}, // Windows-1252, not Latin-1
        {"ISO-8859-2", "\xb1", L"\u0105"},
        {"no-such-codec", "\x80", L"\u20ac"},            // falls back to Windows-1252
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.codec);
        std::ostringstream out;
        WriteStringToStream(out, c.bytes);
        std::istringstream in(out.str());
        std::wstring text;
        EXPECT_TRUE(ReadCountedStringFromStream(in, text, c.codec));
        EXPECT_EQ(text, c.expected);
        // All counted bytes are consumed, even those after the zero: the first case ends at 4 + 8
        // = 12, so the next field is read from the right place.
        EXPECT_EQ(in.tellg(), static_cast<std::streampos>(4 + c.bytes.size()));
    }
}

TEST(TextConversions, EightBitCodecAndUtf8)
{
    EXPECT_EQ(FromLocal8Bit("\x80 \xe9"), L"\u20ac \u00e9");
    // The Cyrillic letter has no code in Windows-1252 and becomes a question mark; the call does
    // not fail.
    EXPECT_EQ(ToLocal8Bit(L"\u20ac \u00e9\u0416"), "\x80 \xe9?");
    EXPECT_EQ(ToUtf8(L"\u00e9\u20ac"), "\xc3\xa9\xe2\x82\xac");
    // Here the text ends at the first zero although five characters were passed, unlike in the
    // counted stream formats.
    EXPECT_EQ(ToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
}

TEST(TextConversions, FloatsFollowTheDefaultLocale)
{
    // A default-constructed QLocale takes the current default, so this copy must be made before
    // the loop changes it.
    const QLocale saved;
    struct Case
    {
        QLocale::Language language;
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {QLocale::C, 1.5, 2, "1.50"},
        {QLocale::C, -0.125, 1, "-0.1"},
        {QLocale::German, 2.26, 1, "2,3"},
        {QLocale::German, 3.0, 0, "3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        QLocale locale(c.language);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(locale);
        // Neither function takes a locale, so the default set above decides the decimal sign: 2.26
        // with one decimal gives "2,3" in German.
        EXPECT_EQ(FloatToString(c.value, c.decimals), c.expected);
        EXPECT_EQ(FloatToWString(c.value, c.decimals), QString(c.expected).toStdWString());
    }
    // The default locale is process-wide; left on German, it would change the number texts of
    // later tests.
    QLocale::setDefault(saved);
}

} // namespace

}  // namespace StringUtilsTestCases
