#pragma once
// Reads the fields of one study-file chunk without ever reading past the chunk's end.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Tovo::Studies {

/// Field reader over one chunk payload. Every read is checked against the bytes left in the
/// chunk, so a corrupt count or size can never make a reader run into the next chunk or
/// allocate more than the chunk holds.
///
/// Fixed readers use the Read* operations (false: the field is missing or cut). Bounded readers
/// (fields optional from the end) use the Optional* operations: a field is read only while bytes
/// remain and keeps its default otherwise; false only when a field that was started is cut.
class StudyChunkReader {
public:
    /// Reader of the length bytes that follow at the stream's position.
    StudyChunkReader(std::istream& stream, std::uint64_t length);

    /// The payload bytes not read yet.
    std::uint64_t Remaining() const { return m_Remaining; }
    /// The payload bytes passed over by Skip and SkipRest.
    std::uint64_t Skipped() const { return m_Skipped; }
    /// The underlying stream (for readers that hand a part of the chunk to another reader).
    std::istream& Stream() { return m_Stream; }

    /// Reads n raw bytes into data.
    bool ReadBytes(void* data, std::uint64_t n);
    /// Reads n raw bytes into a vector (resized to n).
    bool ReadBlock(std::vector<std::uint8_t>& data, std::uint64_t n);
    /// Reads a little-endian u32.
    bool ReadU32(std::uint32_t& value);
    /// Reads a little-endian i32.
    bool ReadI32(std::int32_t& value);
    /// Reads a little-endian IEEE f32.
    bool ReadF32(float& value);
    /// Reads a little-endian IEEE f64.
    bool ReadF64(double& value);
    /// Reads a flag byte (true only for 1).
    bool ReadFlag(bool& value);
    /// Reads a study string (u32 n, n UCS-4 code points); fails when n does not fit the chunk or a
    /// code point is no valid character.
    bool ReadStudyString(std::wstring& text);
    /// Reads a byte string (u32 n, n bytes).
    bool ReadByteString(std::string& text);
    /// Skips n bytes.
    bool Skip(std::uint64_t n);
    /// Skips what is left of the chunk.
    bool SkipRest() { return Skip(m_Remaining); }

    /// As ReadU32 when bytes remain; otherwise value = 0 and true.
    bool OptionalU32(std::uint32_t& value);
    /// As ReadI32 when bytes remain; otherwise value = 0 and true.
    bool OptionalI32(std::int32_t& value);
    /// As ReadF64 when bytes remain; otherwise value = 0.0 and true.
    bool OptionalF64(double& value);
    /// As ReadFlag when bytes remain; otherwise value unchanged and true.
    bool OptionalFlag(bool& value);
    /// As ReadStudyString when bytes remain; otherwise the text keeps its value and true.
    bool OptionalStudyString(std::wstring& text);
    /// As ReadBytes when bytes remain; otherwise data unchanged and true.
    bool OptionalBytes(void* data, std::uint64_t n);

private:
    std::istream& m_Stream;
    std::uint64_t m_Remaining;
    std::uint64_t m_Skipped = 0;
};

} // namespace Tovo::Studies
