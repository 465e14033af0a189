/*
 * Converts text between wide, 8-bit and UTF-8 forms and moves counted strings through binary
 * streams. Each counted reader takes its length with ReadU32 and its payload with ReadExact, so
 * short input is caught in one place. Decoding happens only after all bytes have arrived. The
 * 8-bit conversions share CodecFor, which settles the codec to use.
 */
#include "tovo/utils/StringUtils.h"

#include "tovo/utils/Log.h"

#include <QLocale>
#include <QString>
#include <QTextCodec>
#include <QVector>

#include <new>

namespace Tovo::Utils::StringUtils {

namespace {

void WriteU32(std::ostream& stream, std::uint32_t value)
{
    // Shifting the value makes the file's byte order independent of the machine: 0x01020304 is
    // written as 04 03 02 01.
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    stream.write(bytes, 4);
}

std::uint32_t DecodeU32(const unsigned char* bytes)
{
    // Unsigned bytes keep values from 0x80 up from being sign-extended, and widening before the
    // shift keeps the top byte out of the sign bit of an int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool ReadU32(std::istream& stream, std::uint32_t& value)
{
    unsigned char bytes[4];
    // On a short read value keeps what it held and the stream is left in a failed state.
    if (!stream.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    value = DecodeU32(bytes);
    return true;
}

// Reads exactly `count` bytes. The buffer grows only as data actually arrives, so a damaged
// count cannot make us allocate more than the stream holds (plus one chunk).
bool ReadExact(std::istream& stream, std::uint64_t count, std::string& bytes)
{
    constexpr std::uint64_t kChunk = 1 << 20;
    bytes.clear();
    while (bytes.size() < count)
    {
        // A count of 2,500,000 takes three passes, of 1,048,576, 1,048,576 and 402,848 bytes.
        const std::uint64_t part = std::min<std::uint64_t>(kChunk, count - bytes.size());
        const size_t offset = bytes.size();
        bytes.resize(offset + part);
        if (!stream.read(&bytes[offset], static_cast<std::streamsize>(part)))
        {
            // Drops the chunks already read, so a caller never sees part of a string.
            bytes.clear();
            return false;
        }
    }
    return true;
}

QTextCodec* CodecFor(const char* name)
{
    // A null name selects the default codec, and so does a name Qt does not know, since the
    // callers use the result directly.
    QTextCodec* codec = QTextCodec::codecForName(name ? name : kDefault8BitCodec);
    return codec ? codec : QTextCodec::codecForName(kDefault8BitCodec);
}

} // namespace

bool WriteWStringToStream(std::ostream& stream, const std::wstring& text)
{
    // Through UTF-16 and back, so a surrogate pair held in two wide characters becomes one code point.
    const QVector<uint> codePoints = QString::fromStdWString(text).toUcs4();
    WriteU32(stream, static_cast<std::uint32_t>(codePoints.size()));
    for (uint codePoint : codePoints)
        WriteU32(stream, codePoint);
    return true;
}

bool ReadWStringFromStream(std::istream& stream, std::wstring& text)
{
    text.clear();
    std::uint32_t count = 0;
    std::string bytes;
    // The count is widened before the multiplication: 0x40000000 code points times 4 would wrap to
    // 0 in 32 bits and pass as an empty string.
    if (!ReadU32(stream, count) || !ReadExact(stream, std::uint64_t{count} * 4, bytes))
        return false;
    // Allocated only after the read succeeded, so the stream has really delivered 4 bytes for each
    // element.
    std::vector<uint> codePoints(count);
    for (std::uint32_t i = 0; i < count; ++i)
        codePoints[i] = DecodeU32(reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * std::uint64_t{i});
    text = QString::fromUcs4(codePoints.data(), static_cast<int>(count)).toStdWString();
    return true;
}

std::uint64_t WStringStreamSize(const std::wstring& text) { return 4 + 4 * std::uint64_t{text.size()}; }

bool WriteStringToStream(std::ostream& stream, const std::string& text)
{
    WriteU32(stream, static_cast<std::uint32_t>(text.size()));
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    return true;
}

std::uint64_t StringStreamSize(const std::string& text) { return 4 + std::uint64_t{text.size()}; }

bool ReadBytesStringFromStream(std::istream& stream, std::string& text)
{
    text.clear();
    std::uint32_t count = 0;
    // Zero bytes inside the string are kept, unlike in ReadStringFromStream, which cuts the text
    // at the first one.
    return ReadU32(stream, count) && ReadExact(stream, count, text);
}

bool ReadCountedStringFromStream(std::istream& stream, std::wstring& text, const char* codec)
{
    std::uint32_t count = 0;
    if (!ReadU32(stream, count))
    {
        WriteLog("StringUtils::ReadStringFromStream read error");
        return false;
    }
    // Both this function and ReadStringFromStream leave text untouched on failure, while the other
    // two readers clear it first.
    return ReadStringFromStream(stream, count, text, codec);
}

bool ReadStringFromStream(std::istream& stream, std::uint64_t length, std::wstring& text, const char* codec)
{
    std::string bytes;
    try
    {
        if (!ReadExact(stream, length, bytes))
        {
            WriteLog("StringUtils::ReadStringFromStream read error (1)");
            return false;
        }
    }
    catch (const std::bad_alloc&)
    {
        WriteLog("StringUtils::ReadStringFromStream memory error");
        return false;
    }
    // Going through c_str cuts the text at the first zero byte, although the stream has moved past
    // the full length: an 8-byte field holding "AB" and six zeros gives "AB".
    text = FromLocal8Bit(std::string(bytes.c_str()), codec);
    return true;
}

std::wstring FromLocal8Bit(const std::string& text, const char* codec)
{
    return CodecFor(codec)->toUnicode(text.data(), static_cast<int>(text.size())).toStdWString();
}

std::string ToLocal8Bit(const std::wstring& text, const char* codec)
{
    return CodecFor(codec)->fromUnicode(QString::fromStdWString(text)).toStdString();
}

std::string ToUtf8(const std::wstring& text)
{
    return QString::fromStdWString(std::wstring(text.c_str())).toUtf8().toStdString();
}

std::string FloatToString(double value, int decimals)
{
    // The decimal sign follows the default locale: 2.5 with two decimals is "2,50" under a German
    // one, so code that expects a point cannot parse it.
    return QLocale().toString(value, 'f', decimals).toStdString();
}

std::wstring FloatToWString(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals).toStdWString();
}

} // namespace Tovo::Utils::StringUtils
