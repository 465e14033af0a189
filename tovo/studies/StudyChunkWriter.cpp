/*
 * Encodes values as little-endian bytes, whatever the host's byte order, and hands them to the
 * stream through WriteBytes. A failed write leaves the stream in its error state, so later results
 * are false too. The size helpers must agree with the string writers, because a chunk's length
 * goes out before its payload.
 */
#include "tovo/studies/StudyChunkWriter.h"

#include <cstring>
#include <vector>

namespace Tovo::Studies {

bool StudyChunkWriter::WriteChunkHeader(std::uint32_t id, std::uint32_t length)
{
    // The length counts the payload alone; Study::LoadChunks adds these 8 header bytes itself.
    return WriteU32(id) && WriteU32(length);
}

bool StudyChunkWriter::WriteBytes(const void* data, std::uint64_t n)
{
    if (n != 0)
        m_Stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    return Good();
}

bool StudyChunkWriter::WriteU32(std::uint32_t value)
{
    // Low byte first: 0x1870 goes out as 70 18 00 00.
    const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                               std::uint8_t(value >> 24)};
    return WriteBytes(b, 4);
}

bool StudyChunkWriter::WriteI32(std::int32_t value)
{
    return WriteU32(static_cast<std::uint32_t>(value));
}

bool StudyChunkWriter::WriteF32(float value)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &value, 4);
    return WriteU32(u);
}

bool StudyChunkWriter::WriteF64(double value)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &value, 8);
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(u >> (8 * i));
    return WriteBytes(b, 8);
}

bool StudyChunkWriter::WriteFlag(bool value)
{
    // Exactly 1 for true, since ReadFlag takes any other byte as false.
    const std::uint8_t b = value ? 1 : 0;
    return WriteBytes(&b, 1);
}

bool StudyChunkWriter::WriteStudyString(const std::wstring& text)
{
    // The count written is the number of code points actually written, so the reader's count and the
    // chunk length always agree (also for characters outside the Basic Multilingual Plane).
    std::vector<std::uint8_t> bytes(4 + text.size() * 4);
    // Stores v at offset at in the byte order ReadU32 expects.
    auto put = [&bytes](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put(0, static_cast<std::uint32_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
        put(4 + i * 4, static_cast<std::uint32_t>(text[i]));
    return WriteBytes(bytes.data(), bytes.size());
}

bool StudyChunkWriter::WriteByteString(const std::string& text)
{
    return WriteU32(static_cast<std::uint32_t>(text.size())) && WriteBytes(text.data(), text.size());
}

std::uint32_t StudyChunkWriter::StudyStringSize(const std::wstring& text)
{
    // For a text of three characters this gives 4 + 4 * 3 = 16, the size of the buffer
    // WriteStudyString fills.
    return static_cast<std::uint32_t>(4 + 4 * text.size());
}

std::uint32_t StudyChunkWriter::ByteStringSize(const std::string& text)
{
    return static_cast<std::uint32_t>(4 + text.size());
}

} // namespace Tovo::Studies
