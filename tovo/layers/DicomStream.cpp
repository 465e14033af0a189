#include "tovo/layers/DicomStream.h"

namespace Tovo::Layers {

DicomStream::DicomStream(std::istream& stream) : m_Stream(stream)
{
  m_Stream.seekg(0, std::ios::end);
  const std::streamoff end = m_Stream.tellg();
  m_Stream.seekg(0, std::ios::beg);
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

} // namespace Tovo::Layers
