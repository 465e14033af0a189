#pragma once
// The data part of a PLY file after its header: whitespace-separated numbers (ASCII) or
// binary values in either byte order, read through one large buffer.

#include "tovo/geometry/importers/PlyPropertyReader.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

class QIODevice;

namespace Tovo::Geometry::Importers::Ply {

/// Sequential reader of PLY data. Every read past the end of the data throws
/// "Unexpected end of file".
class DataStream
{
public:
    /// File formats of the header's format line.
    enum Format : int { Ascii = 0, BinaryLittleEndian = 1, BinaryBigEndian = 2 };

    /// Reads from the device's current position on (not owned).
    DataStream(QIODevice& device, int format);
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;

    /// The file format given at construction.
    int GetFormat() const { return m_Format; }

    /// The next binary value of type T in the file's byte order.
    template <typename T>
    T ReadBinary()
    {
        if (m_End - m_Position < static_cast<std::ptrdiff_t>(sizeof(T)))
            Refill(sizeof(T));
        T value;
        std::memcpy(&value, m_Position, sizeof(T));
        m_Position += sizeof(T);
        return m_Format == BinaryBigEndian ? qFromBigEndian(value) : qFromLittleEndian(value);
    }

    /// The next whitespace-separated token (ASCII data); a token longer than any number throws
    /// "Invalid number" (a damaged file of one endless token is never held whole).
    std::string_view NextToken();
    /// The next token as a float; throws "Invalid number" when it is not one.
    float ReadAsciiFloat();
    /// The next token as an unsigned 32-bit number (negative values wrap); throws "Invalid
    /// number" when it is no integer.
    uint32_t ReadAsciiUnsigned();
    /// The next token as a signed 32-bit number; throws "Invalid number" when it is no integer.
    int32_t ReadAsciiInt();

    /// Skips one value of valueType, or, when countType is not NoList, a list: its count of
    /// countType, then that many items of valueType.
    void SkipValue(PropertyType valueType, PropertyType countType);

private:
    // Moves the unread bytes to the front and reads more until at least need bytes are
    // buffered; throws when the data ends first.
    void Refill(size_t need);
    // Reads more data after the unread bytes; false at the end of the data.
    bool ReadMore();

    QIODevice& m_Device;
    int m_Format;
    std::vector<char> m_Buffer;
    const char* m_Position = nullptr;
    const char* m_End = nullptr;
    std::string m_Token;
};

/// Binary value readers: uchar, int, uint, float and double as their type says, converted to
/// the result type (floating values truncated); every other type throws "Unsupported type".
uint8_t ReadByteValue(DataStream& stream, PropertyType type);
/// See ReadByteValue.
int32_t ReadIntValue(DataStream& stream, PropertyType type);
/// See ReadByteValue.
uint32_t ReadUnsignedValue(DataStream& stream, PropertyType type);
/// See ReadByteValue.
float ReadFloatValue(DataStream& stream, PropertyType type);
/// See ReadByteValue.
double ReadDoubleValue(DataStream& stream, PropertyType type);

} // namespace Tovo::Geometry::Importers::Ply
