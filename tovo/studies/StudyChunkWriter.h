#pragma once
// Writes study-file chunks: u32 id, u32 length, then the payload in the file's byte forms.

#include <cstdint>
#include <ostream>
#include <string>

namespace Tovo::Studies {

/// Writer of the study file's byte forms. Every writer of a chunk computes its length first
/// (with the *Size helpers), writes the header with WriteChunkHeader and then the fields.
/// All operations return the stream's state (false once a write failed).
class StudyChunkWriter {
public:
    /// Writer onto the stream.
    explicit StudyChunkWriter(std::ostream& stream) : m_Stream(stream) {}

    /// The underlying stream.
    std::ostream& Stream() { return m_Stream; }
    /// Whether every write so far succeeded.
    bool Good() const { return bool(m_Stream); }

    /// Writes the chunk header: id, then the payload length.
    bool WriteChunkHeader(std::uint32_t id, std::uint32_t length);
    /// Writes raw bytes.
    bool WriteBytes(const void* data, std::uint64_t n);
    /// Writes a little-endian u32.
    bool WriteU32(std::uint32_t value);
    /// Writes a little-endian i32.
    bool WriteI32(std::int32_t value);
    /// Writes a little-endian IEEE f32.
    bool WriteF32(float value);
    /// Writes a little-endian IEEE f64.
    bool WriteF64(double value);
    /// Writes a flag byte, 1 or 0.
    bool WriteFlag(bool value);
    /// Writes a study string: u32 code-point count, then each code point as a u32.
    bool WriteStudyString(const std::wstring& text);
    /// Writes a byte string: u32 byte count, then the bytes.
    bool WriteByteString(const std::string& text);

    /// The bytes WriteStudyString writes for the text (4 + 4 x its code points).
    static std::uint32_t StudyStringSize(const std::wstring& text);
    /// The bytes WriteByteString writes for the text (4 + its bytes).
    static std::uint32_t ByteStringSize(const std::string& text);

private:
    std::ostream& m_Stream;
};

} // namespace Tovo::Studies
