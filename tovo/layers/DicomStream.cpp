/*
 * Keeps a byte count beside a std::istream and moves the two together, so that a length is
 * compared with the bytes left before the stream is touched. Word reads go through Read and Skip
 * goes through SeekTo, and the count changes after the stream operation has succeeded. SkipZeros
 * takes bytes from the buffered reader instead and advances the same count itself. Other code must
 * not move the wrapped stream meanwhile, because the count is not read back from it.
 */
#include "tovo/layers/DicomStream.h"

#include "tovo/utils/BufferedFileReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Tovo::Layers {

DicomStream::DicomStream(std::istream& stream)
    : m_Stream(stream), m_Buffered(dynamic_cast<Utils::BufferedFileReader*>(&stream))
{
  m_Stream.seekg(0, std::ios::end);
  const std::streamoff end = m_Stream.tellg();
  m_Stream.seekg(0, std::ios::beg);
  // tellg gives -1 on failure; the size then becomes 0 and reads of one byte or more are refused.
  m_nSize = (end > 0 && m_Stream) ? static_cast<uint64_t>(end) : 0;
}

bool DicomStream::Read(void* buffer, uint64_t count)
{
  if (count > BytesLeft()) {
    return false;
  }
  if (count == 0) {
    return true;
  }
  m_Stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  if (static_cast<uint64_t>(m_Stream.gcount()) != count) {
    // The stream ended before its measured size: put the position back where it was.
    m_Stream.clear();
    m_Stream.seekg(static_cast<std::streamoff>(m_nConsumed), std::ios::beg);
    return false;
  }
  m_nConsumed += count;
  return true;
}

bool DicomStream::ReadU16(uint16_t& value)
{
  uint8_t b[2];
  if (!Read(b, 2)) {
    return false;
  }
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

bool DicomStream::ReadU32(uint32_t& value)
{
  uint8_t b[4];
  if (!Read(b, 4)) {
    return false;
  }
  value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
          (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool DicomStream::Skip(uint64_t count)
{
  // Testing count first keeps the sum below from wrapping around.
  return count <= BytesLeft() && SeekTo(m_nConsumed + count);
}

bool DicomStream::SeekTo(uint64_t offset)
{
  if (offset > m_nSize) {
    return false;
  }
  m_Stream.clear();
  m_Stream.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
  if (!m_Stream) {
    return false;
  }
  m_nConsumed = offset;
  return true;
}

uint64_t DicomStream::SkipZeros(uint64_t unit)
{
  if (!m_Buffered || unit == 0 || unit > 8) {
    return 0;
  }
  uint64_t skipped = 0;
  for (;;) {
    const std::string_view ahead = m_Buffered->Ahead();
    const size_t whole = static_cast<size_t>(std::min<uint64_t>(ahead.size(), BytesLeft()));
    size_t zeros = 0;
    // A cache line at a time (one test of the eight words or-ed together, which the compiler
    // makes of vector loads), then eight bytes at a time, then byte by byte up to the first that
    // is not zero.
    for (uint64_t words[8]; zeros + sizeof(words) <= whole; zeros += sizeof(words)) {
      std::memcpy(words, ahead.data() + zeros, sizeof(words));
      uint64_t any = 0;
      for (const uint64_t word : words) {
        any |= word;
      }
      if (any != 0) {
        break;
      }
    }
    for (uint64_t word = 0; zeros + 8 <= whole; zeros += 8) {
      std::memcpy(&word, ahead.data() + zeros, 8);
      if (word != 0) {
        break;
      }
    }
    while (zeros < whole && ahead[zeros] == 0) {
      ++zeros;
    }
    // Partial units stay unread: with unit 8 and 21 zeros ahead, 16 bytes are consumed and 5 are
    // left.
    const size_t units = zeros - zeros % unit;
    if (units == 0) {
      return skipped;
    }
    m_Buffered->Consume(units);
    m_nConsumed += units;
    skipped += units;
    // Another round is worthwhile only when the whole window was zeros and ended on a unit
    // boundary.
    if (zeros < whole || units < zeros) {
      return skipped;
    }
  }
}

} // namespace Tovo::Layers
