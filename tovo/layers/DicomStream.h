#pragma once
// Binary input of the DICOM reader: a std::istream of known size with a running count of the
// bytes consumed, so that every length taken from the file is checked against what is left.
#include <cstdint>
#include <istream>

namespace Tovo::Utils {
class BufferedFileReader;
}

namespace Tovo::Layers {

class DicomStream {
public:
  /// Wraps a stream positioned at its start; its size is measured once here.
  explicit DicomStream(std::istream& stream);

  /// Total size of the stream in bytes (0 when it cannot be measured).
  uint64_t Size() const { return m_nSize; }
  /// Bytes consumed so far.
  uint64_t Consumed() const { return m_nConsumed; }
  /// Bytes between the current position and the end.
  uint64_t BytesLeft() const { return m_nSize - m_nConsumed; }

  /// Reads exactly count bytes; false (nothing consumed) when fewer are left or reading fails.
  bool Read(void* buffer, uint64_t count);
  /// Reads a little-endian 16-bit word.
  bool ReadU16(uint16_t& value);
  /// Reads a little-endian 32-bit word.
  bool ReadU32(uint32_t& value);
  /// Moves forward by count bytes; false (nothing consumed) when fewer are left.
  bool Skip(uint64_t count);
  /// Moves to an absolute offset from the start; false when it lies past the end.
  bool SeekTo(uint64_t offset);
  /// Moves past the whole units of unit zero bytes that follow (the runs of empty records of a
  /// damaged or sparse file), looking at the bytes a file reader has read ahead; the bytes moved
  /// past (0 for other streams).
  uint64_t SkipZeros(uint64_t unit);

private:
  std::istream& m_Stream;
  Utils::BufferedFileReader* m_Buffered = nullptr;
  uint64_t m_nSize = 0;
  uint64_t m_nConsumed = 0;
};

} // namespace Tovo::Layers
