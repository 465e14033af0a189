#pragma once
// The fields of a model file chunk's payload, read in order (used by the chunk readers only).

#include "tovo/math/Color.h"
#include "tovo/math/Point.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <string>

namespace Tovo::Geometry {

// The fields of one chunk's payload, read in order with a running read number for the log
// line of the first read that fails ("Geometry::<reader> read error (<number>)"). Reads never go
// past the payload.
class ModelFileFields {
public:
    ModelFileFields(std::istream& stream, std::int32_t size, const char* reader)
        : m_Stream(stream), m_Left(size < 0 ? 0 : size), m_Reader(reader)
    {
    }

    bool HasMore() const { return m_Left > 0; }
    // Sets the number the next read fails with.
    void Number(int number) { m_Number = number; }

    bool Bytes(void* data, std::int64_t count)
    {
        if (m_Left < count || !m_Stream.read(static_cast<char*>(data), count)) {
            Utils::WriteLog("Geometry::%s read error (%d)", m_Reader, m_Number);
            return false;
        }
        m_Left -= count;
        ++m_Number;
        return true;
    }
    bool Byte(std::uint8_t& value) { return Bytes(&value, 1); }
    bool Flag(bool& value)
    {
        std::uint8_t byte = 0;
        if (!Byte(byte))
            return false;
        value = byte != 0;
        return true;
    }
    bool Int(std::int32_t& value)
    {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        value = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                          std::uint32_t(b[3]) << 24);
        return true;
    }
    // A 32-bit word kept as it is, and a float.
    bool Word(std::uint32_t& value)
    {
        std::int32_t word = 0;
        if (!Int(word))
            return false;
        value = static_cast<std::uint32_t>(word);
        return true;
    }
    bool Float(float& value)
    {
        std::uint32_t word = 0;
        if (!Word(word))
            return false;
        std::memcpy(&value, &word, 4);
        return true;
    }
    // Three little-endian floats as one read.
    bool Floats(float values[3])
    {
        unsigned char b[12];
        if (!Bytes(b, 12))
            return false;
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t bits = std::uint32_t(b[4 * i]) | std::uint32_t(b[4 * i + 1]) << 8 |
                                       std::uint32_t(b[4 * i + 2]) << 16 | std::uint32_t(b[4 * i + 3]) << 24;
            std::memcpy(&values[i], &bits, 4);
        }
        return true;
    }
    // A point in file axes (not yet turned).
    bool FilePoint(Math::Point& point)
    {
        float p[3];
        if (!Floats(p))
            return false;
        point = Math::Point(p[0], p[1], p[2]);
        return true;
    }
    // The object id of an object code: two reads, the jaw byte and the index byte.
    bool ObjectCode(int& objectId)
    {
        std::uint8_t jaw = 0;
        std::uint8_t index = 0;
        if (!Byte(jaw) || !Byte(index))
            return false;
        objectId = (((jaw & 0x7F) == 1 ? 256 : 0) + index) << 8;
        return true;
    }
    // The 32-byte name field, ended by its first zero byte.
    bool Name(std::wstring& name)
    {
        char field[33] = {};
        if (!Bytes(field, 32))
            return false;
        name = Utils::StringUtils::FromLocal8Bit(std::string(field));
        return true;
    }
    // Red, green and blue; the colour's alpha stays.
    bool Color(Math::Color& color)
    {
        float rgb[3];
        if (!Floats(rgb))
            return false;
        color.r = rgb[0];
        color.g = rgb[1];
        color.b = rgb[2];
        return true;
    }

private:
    std::istream& m_Stream;
    std::int64_t m_Left;
    const char* m_Reader;
    int m_Number = 1;
};

// (x, y, z) in file axes becomes (-y, x, z) in the scene's.
inline Math::Point Turned(const Math::Point& p)
{
    return Math::Point(-p.y, p.x, p.z);
}

} // namespace Tovo::Geometry
