/*
 * Decodes little-endian fields from a stream while counting down m_Remaining, the payload bytes
 * left. The reads all end in ReadBytes, which refuses a request larger than that count, and Skip
 * keeps the same count when it passes over bytes. The Optional forms succeed without touching the
 * stream once the count is zero. A false result leaves the stream wherever the failed step
 * stopped, so the caller has to reposition it before reading on.
 */
#include "tovo/studies/StudyChunkReader.h"

#include <cstring>

namespace Tovo::Studies {

StudyChunkReader::StudyChunkReader(std::istream& stream, std::uint64_t length) : m_Stream(stream), m_Remaining(length) {}

bool StudyChunkReader::ReadBytes(void* data, std::uint64_t n)
{
    if (n > m_Remaining)
        return false;
    // Returning before the stream call keeps the possibly null data() of an empty vector out of
    // read.
    if (n == 0)
        return true;
    m_Stream.read(static_cast<char*>(data), static_cast<std::streamsize>(n));
    // A stream that ends early fails here with the count not reduced, though some bytes may
    // already be in data.
    if (static_cast<std::uint64_t>(m_Stream.gcount()) != n)
        return false;
    m_Remaining -= n;
    return true;
}

bool StudyChunkReader::ReadBlock(std::vector<std::uint8_t>& data, std::uint64_t n)
{
    // The size check comes before the allocation: a corrupt count never allocates more than the chunk holds.
    if (n > m_Remaining)
        return false;
    data.resize(n);
    return ReadBytes(data.data(), n);
}

bool StudyChunkReader::ReadU32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4))
        return false;
    value = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return true;
}

bool StudyChunkReader::ReadI32(std::int32_t& value)
{
    std::uint32_t u = 0;
    if (!ReadU32(u))
        return false;
    value = static_cast<std::int32_t>(u);
    return true;
}

bool StudyChunkReader::ReadF32(float& value)
{
    std::uint32_t u = 0;
    if (!ReadU32(u))
        return false;
    // Copies the bit pattern, so 0x3F800000 becomes 1.0f; a cast would convert the integer's value
    // instead.
    std::memcpy(&value, &u, 4);
    return true;
}

bool StudyChunkReader::ReadF64(double& value)
{
    std::uint8_t b[8];
    if (!ReadBytes(b, 8))
        return false;
    std::uint64_t u = 0;
    // Going from the last byte down leaves b[7] in the top bits, whatever the host's byte order.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b[i];
    std::memcpy(&value, &u, 8);
    return true;
}

bool StudyChunkReader::ReadFlag(bool& value)
{
    std::uint8_t b = 0;
    if (!ReadBytes(&b, 1))
        return false;
    value = b == 1;
    return true;
}

bool StudyChunkReader::ReadStudyString(std::wstring& text)
{
    std::uint32_t n = 0;
    if (!ReadU32(n))
        return false;
    // The product is taken in 64 bits: a count of 0x40000000 would give 0 in 32 bits and pass.
    if (std::uint64_t(n) * 4 > m_Remaining)
        return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadBlock(bytes, std::uint64_t(n) * 4))
        return false;
    // Decoding into a local keeps text unchanged when a later code point is refused.
    std::wstring result(n, L'\0');
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &bytes[std::size_t(i) * 4];
        const std::uint32_t c = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                (std::uint32_t(p[3]) << 24);
        // A wide character holds any Unicode scalar value; anything beyond is a corrupt file.
        if (c > 0x10FFFF)
            return false;
        result[i] = static_cast<wchar_t>(c);
    }
    text = std::move(result);
    return true;
}

bool StudyChunkReader::ReadByteString(std::string& text)
{
    std::uint32_t n = 0;
    if (!ReadU32(n) || n > m_Remaining)
        return false;
    std::string result(n, '\0');
    if (!ReadBytes(result.data(), n))
        return false;
    text = std::move(result);
    return true;
}

bool StudyChunkReader::Skip(std::uint64_t n)
{
    if (n > m_Remaining)
        return false;
    if (n == 0)
        return true;
    m_Stream.seekg(static_cast<std::streamoff>(n), std::ios::cur);
    if (!m_Stream)
        return false;
    m_Remaining -= n;
    // Counted apart from the bytes read, because Study::LoadChunks asks whether a reader passed
    // over anything.
    m_Skipped += n;
    return true;
}

bool StudyChunkReader::OptionalU32(std::uint32_t& value)
{
    // Cleared first, so the value is 0 when the field is absent and also when it is cut.
    value = 0;
    return m_Remaining == 0 || ReadU32(value);
}

bool StudyChunkReader::OptionalI32(std::int32_t& value)
{
    value = 0;
    return m_Remaining == 0 || ReadI32(value);
}

bool StudyChunkReader::OptionalF64(double& value)
{
    value = 0.0;
    return m_Remaining == 0 || ReadF64(value);
}

bool StudyChunkReader::OptionalFlag(bool& value)
{
    return m_Remaining == 0 || ReadFlag(value);
}

bool StudyChunkReader::OptionalStudyString(std::wstring& text)
{
    return m_Remaining == 0 || ReadStudyString(text);
}

bool StudyChunkReader::OptionalBytes(void* data, std::uint64_t n)
{
    return m_Remaining == 0 || ReadBytes(data, n);
}

} // namespace Tovo::Studies
