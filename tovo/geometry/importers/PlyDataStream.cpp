/*
 * Turns the bytes of a device into numbers for the PLY reader, through one buffer whose unread
 * part lies between m_Position and m_End. Text tokens and binary values both move m_Position
 * forward and fetch more data when the buffered bytes run out, which shifts the unread rest to the
 * front of the buffer. Tokens are therefore gathered in m_Token before they are parsed. Short or
 * damaged data ends in a std::runtime_error, which may leave the stream part-way through a value.
 */
#include "tovo/geometry/importers/PlyDataStream.h"

#include "tovo/geometry/importers/TextNumbers.h"

#include <QIODevice>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tovo::Geometry::Importers::Ply {

namespace {

constexpr size_t kBufferSize = 1 << 20;
// No number in a PLY file is longer (the longest double printed exactly has 767 digits).
constexpr size_t kMaxTokenLength = 1024;

[[noreturn]] void ThrowEndOfFile()
{
    throw std::runtime_error("Unexpected end of file");
}

[[noreturn]] void ThrowInvalidNumber()
{
    throw std::runtime_error("Invalid number");
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
}

// Conversion of a floating value to an integer type by truncation; values out of the target's
// range (and NaN) become 0 rather than undefined behaviour.
template <typename R>
R Truncate(double value)
{
    // The bounds lie one beyond the limits because the fraction is cut off towards zero: for
    // uint32_t, -0.5 gives 0 and 4294967295.5 gives 4294967295, while 4294967296.0 fails the test.
    // The condition is negated so that NaN, which fails every such comparison, takes the same
    // branch.
    if (!(value > static_cast<double>(std::numeric_limits<R>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<R>::max()) + 1.0))
        return 0;
    return static_cast<R>(value);
}

// The stored type decides how many bytes are consumed, so the value is read in that type first and
// converted afterwards. Integers are cast: an Int of -1 read as uint32_t becomes 4294967295.
template <typename R>
R ReadValue(DataStream& stream, PropertyType type)
{
    switch (type) {
    case UChar:
        return static_cast<R>(stream.ReadBinary<uint8_t>());
    case Int:
        return static_cast<R>(stream.ReadBinary<int32_t>());
    case UInt:
        return static_cast<R>(stream.ReadBinary<uint32_t>());
    case Float:
        if constexpr (std::is_floating_point_v<R>)
            return static_cast<R>(stream.ReadBinary<float>());
        else
            return Truncate<R>(stream.ReadBinary<float>());
    case Double:
        if constexpr (std::is_floating_point_v<R>)
            return static_cast<R>(stream.ReadBinary<double>());
        else
            return Truncate<R>(stream.ReadBinary<double>());
    default:
        throw std::runtime_error("Unsupported type");
    }
}

} // namespace

DataStream::DataStream(QIODevice& device, int format)
    : m_Device(device), m_Format(format), m_Buffer(kBufferSize)
{
    // The empty unread range makes the first read fetch data. The device is read ahead of what is
    // handed out, so its position does not tell how far the stream has got.
    m_Position = m_End = m_Buffer.data();
}

bool DataStream::ReadMore()
{
    const size_t kept = static_cast<size_t>(m_End - m_Position);
    if (kept == m_Buffer.size())
        m_Buffer.resize(m_Buffer.size() * 2);
    // The old and new places of the unread bytes may overlap, which memcpy would not allow.
    std::memmove(m_Buffer.data(), m_Position, kept);
    const qint64 read = m_Device.read(m_Buffer.data() + kept, static_cast<qint64>(m_Buffer.size() - kept));
    m_Position = m_Buffer.data();
    // A device error (-1) counts as no bytes, so callers treat it like the end of the data.
    m_End = m_Buffer.data() + kept + std::max<qint64>(read, 0);
    return read > 0;
}

void DataStream::Refill(size_t need)
{
    // One read may deliver fewer bytes than asked for, so it is repeated until the value is
    // complete.
    while (static_cast<size_t>(m_End - m_Position) < need)
        if (!ReadMore())
            ThrowEndOfFile();
}

std::string_view DataStream::NextToken()
{
    for (;;) {
        while (m_Position < m_End && IsSpace(*m_Position))
            ++m_Position;
        if (m_Position < m_End)
            break;
        if (!ReadMore())
            ThrowEndOfFile();
    }
    m_Token.clear();
    // A token may straddle two fills of the buffer: "12" at the end of one and "34 " at the start
    // of the next are joined to "1234". The first piece is copied before ReadMore gives up its
    // place.
    for (;;) {
        const char* start = m_Position;
        while (m_Position < m_End && !IsSpace(*m_Position))
            ++m_Position;
        m_Token.append(start, static_cast<size_t>(m_Position - start));
        if (m_Token.size() > kMaxTokenLength)
            ThrowInvalidNumber();
        // A token ends at white space or at the end of the data.
        if (m_Position < m_End || !ReadMore())
            break;
    }
    // The view looks into m_Token, which the next call overwrites.
    return m_Token;
}

float DataStream::ReadAsciiFloat()
{
    bool ok = false;
    const float value = ParseFloat(NextToken(), ok);
    if (!ok)
        ThrowInvalidNumber();
    return value;
}

uint32_t DataStream::ReadAsciiUnsigned()
{
    bool ok = false;
    const int64_t value = ParseInteger(NextToken(), ok);
    if (!ok)
        ThrowInvalidNumber();
    // The text "-1" wraps to 4294967295, which is above the vertex counts the importer admits, so
    // its range check refuses it as a face index.
    return static_cast<uint32_t>(value);
}

int32_t DataStream::ReadAsciiInt()
{
    bool ok = false;
    const int64_t value = ParseInteger(NextToken(), ok);
    if (!ok)
        ThrowInvalidNumber();
    return static_cast<int32_t>(value);
}

void DataStream::SkipValue(PropertyType valueType, PropertyType countType)
{
    const bool isList = countType != NoList;
    if (m_Format == Ascii) {
        // The ASCII list "3 7 8 9" takes four tokens: the count, then three items that are passed
        // over without being parsed.
        uint64_t count = isList ? ReadAsciiUnsigned() : 1;
        for (; count > 0; --count)
            NextToken();
        return;
    }
    uint64_t count = 1;
    if (isList) {
        // Signed and unsigned counts of one width are read alike, a one-byte count as 0 to 255.
        switch (countType) {
        case Char:
        case UChar:
            count = ReadBinary<uint8_t>();
            break;
        case Short:
        case UShort:
            count = ReadBinary<uint16_t>();
            break;
        case Int:
        case UInt:
            count = ReadBinary<uint32_t>();
            break;
        default:
            throw std::runtime_error("Unsupported type");
        }
    }
    const int itemSize = BinarySize(valueType);
    if (itemSize == 0)
        throw std::runtime_error("Unsupported type");
    // A 32-bit count times an int size fits 64 bits. The bytes are passed over in steps of what is
    // buffered, so a list may be longer than the buffer.
    for (uint64_t bytes = count * static_cast<uint64_t>(itemSize); bytes > 0;) {
        if (m_Position == m_End && !ReadMore())
            ThrowEndOfFile();
        const uint64_t step = std::min<uint64_t>(bytes, static_cast<uint64_t>(m_End - m_Position));
        m_Position += step;
        bytes -= step;
    }
}

uint8_t ReadByteValue(DataStream& stream, PropertyType type)
{
    // Integers keep their lowest byte: 300 gives 44 and an Int of -5 gives 251, whereas a Float of
    // -5 is out of range for Truncate and gives 0.
    return static_cast<uint8_t>(ReadValue<uint32_t>(stream, type) & 0xFFu);
}

int32_t ReadIntValue(DataStream& stream, PropertyType type)
{
    return ReadValue<int32_t>(stream, type);
}

uint32_t ReadUnsignedValue(DataStream& stream, PropertyType type)
{
    return ReadValue<uint32_t>(stream, type);
}

float ReadFloatValue(DataStream& stream, PropertyType type)
{
    return ReadValue<float>(stream, type);
}

double ReadDoubleValue(DataStream& stream, PropertyType type)
{
    return ReadValue<double>(stream, type);
}

} // namespace Tovo::Geometry::Importers::Ply
