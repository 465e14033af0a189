/*
 * Turns an in-memory lossless JPEG stream into 16-bit samples in one pass from front to back.
 * Decode walks the markers; header readers fill the frame record, and a scan header raises a flag
 * that makes the next loop turn size the rows, derive the code tables and decode the pixels.
 * Marker readers and bit reader share one byte position, so the bit reader has to stop exactly at
 * the marker that ends the pixel data. The frame header and Huffman tables have to come before the
 * scan that uses them.
 */
#include "tovo/layers/LosslessJPEGDecoder.h"

#include "tovo/utils/Log.h"

#include <algorithm>

namespace Tovo::Layers {

namespace {

// The bit reader feeds zero bytes once the entropy-coded data stop (at a marker or at the end
// of the input), because the 8-bit lookahead may peek past the last code. A valid stream never
// consumes more than a few of them; more than this many bits means the data are cut short.
constexpr uint32_t kMaxFillBits = 256;

// ra is the sample to the left, rb the one above and rc the one above left. The sums are formed in
// 32 bits, so 16-bit samples cannot overflow them, and a negative difference is halved towards
// minus infinity: with ss 5, ra 100, rb 50 and rc 53, (-3) >> 1 is -2 and the result is 98.
int32_t Predict(int ss, int32_t ra, int32_t rb, int32_t rc)
{
  switch (ss) {
  case 1: return ra;
  case 2: return rb;
  case 3: return rc;
  case 4: return ra + rb - rc;
  case 5: return ra + ((rb - rc) >> 1);
  case 6: return rb + ((ra - rc) >> 1);
  case 7: return (ra + rb) >> 1;
  default: return 0;
  }
}

} // namespace

void LosslessJPEGDecoder::SetInput(const uint8_t* data, uint32_t size)
{
  m_pData = data;
  m_nSize = size;
}

// The input pointer and size survive, so Decode can run again; until then GetWidth and GetHeight
// return 0 because they test m_pFrame.
void LosslessJPEGDecoder::Release()
{
  m_pFrame.reset();
  m_vecCurrentRow = {};
  m_vecPreviousRow = {};
  m_vecOutput = {};
}

bool LosslessJPEGDecoder::Decode()
{
  if (!m_pData || m_nSize < 2 || m_pData[0] != 0xFF || m_pData[1] != 0xD8) {
    return false;
  }
  m_nPosition = 2;
  m_pFrame = std::make_unique<LosslessJPEGFrame>();
  m_bScanRead = false;
  m_bScanDecoded = false;
  m_nBitsLeft = 0;
  m_nBitBuffer = 0;
  m_nFillBits = 0;
  // Earlier output is kept and new samples go behind it, so the final count must measure just what
  // this call appended.
  const size_t outputStart = m_vecOutput.size();
  for (;;) {
    // The scan is decoded before the next marker is read, because its coded data start right
    // behind the scan header. PrepareScan comes first since it checks the component count that
    // BuildHuffmanTables loops over.
    if (m_bScanRead) {
      // One scan makes the whole grey-scale image; a second one would append a second image.
      if (m_bScanDecoded || !PrepareScan() || !BuildHuffmanTables() || !DecodeImage()) {
        return false;
      }
      m_bScanRead = false;
      m_bScanDecoded = true;
    }
    if (!ReadMarker()) {
      return false;
    }
    // Landing exactly on the end of the input is the one way to succeed, and even then a scan must
    // have produced width x lines samples.
    if (m_nPosition == m_nSize) {
      const uint64_t expected =
          static_cast<uint64_t>(m_pFrame->nSamplesPerLine) * static_cast<uint64_t>(m_pFrame->nLines);
      return m_bScanDecoded && m_vecOutput.size() - outputStart == expected;
    }
    if (m_nPosition > m_nSize) {
      return false;
    }
  }
}

bool LosslessJPEGDecoder::ReadU8(uint32_t& value)
{
  if (m_nPosition >= m_nSize) {
    return false;
  }
  value = m_pData[m_nPosition++];
  return true;
}

bool LosslessJPEGDecoder::ReadU16(uint32_t& value)
{
  // The subtraction is unsigned and wraps to a huge number once the position lies past the end;
  // the second test catches that case.
  if (m_nSize - m_nPosition < 2 || m_nPosition > m_nSize) {
    return false;
  }
  value = (static_cast<uint32_t>(m_pData[m_nPosition]) << 8) | m_pData[m_nPosition + 1];
  m_nPosition += 2;
  return true;
}

bool LosslessJPEGDecoder::ReadMarker()
{
  uint32_t ff = 0;
  uint32_t code = 0;
  if (!ReadU8(ff) || ff != 0xFF || !ReadU8(code)) {
    return false;
  }
  // Fill bytes 0xFF may stand before a marker (encoders pad the entropy-coded data with them).
  while (code == 0xFF) {
    if (!ReadU8(code)) {
      return false;
    }
  }
  switch (code) {
  case 0xC3:
    ReadFrameHeader();
    return true;
  case 0xC4:
    ReadHuffmanTables();
    return true;
  case 0xDA:
    m_bScanRead = ReadScanHeader();
    return true;
  case 0xD9:
    // Rounds the position up to even, which counts one pad byte behind an odd-length stream as
    // read: an end marker finishing at position 101 moves on to 102, and Decode compares that with
    // the input size.
    if (m_nPosition % 2 != 0) {
      ++m_nPosition;
    }
    return true;
  case 0xE0:
  case 0xFE:
    return SkipSegment();
  default:
    Tovo::Utils::WriteLog("Decode() - unsoported StartOfFrame type ");
    return false;
  }
}

bool LosslessJPEGDecoder::SkipSegment()
{
  uint32_t length = 0;
  if (!ReadU16(length)) {
    return false;
  }
  // The length field counts its own two bytes, which are already read: 16 leaves 14 to skip, and 0
  // or 1 skips nothing instead of wrapping.
  const uint32_t skip = length < 2 ? 0 : length - 2;
  if (skip > m_nSize - m_nPosition) {
    return false;
  }
  m_nPosition += skip;
  return true;
}

bool LosslessJPEGDecoder::ReadFrameHeader()
{
  uint32_t lf = 0, p = 0, y = 0, x = 0, nf = 0;
  // The length must agree with the component count, 3 bytes each plus 8 fixed ones, so 11 for one
  // component.
  if (!ReadU16(lf) || !ReadU8(p) || !ReadU16(y) || !ReadU16(x) || !ReadU8(nf) || lf != 3 * nf + 8) {
    return false;
  }
  auto components = std::make_unique<LosslessJPEGComponent[]>(nf);
  for (uint32_t i = 0; i < nf; ++i) {
    uint32_t id = 0, factors = 0, tq = 0;
    if (!ReadU8(id) || !ReadU8(factors) || !ReadU8(tq)) {
      return false;
    }
    components[i].nIdentifier = static_cast<int16_t>(id);
    components[i].nIndex = static_cast<int16_t>(i);
    components[i].nHorizontalFactor = static_cast<int16_t>(factors >> 4);
    components[i].nVerticalFactor = static_cast<int16_t>(factors & 0x0F);
  }
  // The frame is written after the whole header has been read, so a failed read leaves its earlier
  // values in place.
  m_pFrame->nPrecision = static_cast<int32_t>(p);
  m_pFrame->nLines = static_cast<int32_t>(y);
  m_pFrame->nSamplesPerLine = static_cast<int32_t>(x);
  m_pFrame->components = std::move(components);
  m_pFrame->nComponents = static_cast<int16_t>(nf);
  // scanComponents points into the component array just replaced; a count of zero makes
  // PrepareScan refuse those pointers until a new scan header sets them.
  m_pFrame->nScanComponents = 0;
  return true;
}

bool LosslessJPEGDecoder::ReadHuffmanTables()
{
  uint32_t length = 0;
  if (!ReadU16(length)) {
    return false;
  }
  // Signed, so that a length below 2 gives a negative end and the loop does not run.
  const int64_t end = static_cast<int64_t>(length) - 2;
  int64_t consumed = 0;
  while (consumed < end) {
    uint32_t classAndId = 0;
    if (!ReadU8(classAndId)) {
      return false;
    }
    auto table = std::make_unique<LosslessJPEGHuffmanTable>();
    uint32_t total = 0;
    for (int l = 1; l <= 16; ++l) {
      uint32_t count = 0;
      if (!ReadU8(count)) {
        return false;
      }
      table->bits[l] = static_cast<uint8_t>(count);
      total += count;
    }
    // Sixteen counts of up to 255 could add up to 4080, but huffval holds 256 symbols.
    if (total > 256) {
      return false;
    }
    for (uint32_t i = 0; i < total; ++i) {
      uint32_t symbol = 0;
      if (!ReadU8(symbol)) {
        return false;
      }
      table->huffval[i] = static_cast<uint8_t>(symbol);
    }
    // A table takes one class byte, 16 counts and its symbols, 29 bytes with 12 symbols; one
    // segment may carry several tables.
    consumed += 17 + total;
    const uint32_t tableClass = classAndId >> 4;
    const uint32_t id = classAndId & 0x0F;
    if (tableClass == 0) {
      // Four slots exist; a larger identifier is a broken stream.
      if (id > 3) {
        return false;
      }
      m_pFrame->dcTables[id] = std::move(table);
    }
  }
  return true;
}

bool LosslessJPEGDecoder::ReadScanHeader()
{
  uint32_t ls = 0, ns = 0;
  if (!ReadU16(ls) || !ReadU8(ns) || ls != 2 * ns + 6 || ns < 1 || ns > 4) {
    return false;
  }
  for (uint32_t i = 0; i < ns; ++i) {
    uint32_t id = 0, tables = 0;
    if (!ReadU8(id) || !ReadU8(tables)) {
      return false;
    }
    LosslessJPEGComponent* match = nullptr;
    // The search runs on after a hit, so among components with the same identifier the last one is
    // taken.
    for (int c = 0; c < m_pFrame->nComponents; ++c) {
      if (m_pFrame->components[c].nIdentifier == static_cast<int16_t>(id)) {
        match = &m_pFrame->components[c];
      }
    }
    if (!match) {
      return false;
    }
    match->nTableSelector = static_cast<int16_t>(tables >> 4);
    m_pFrame->scanComponents[i] = match;
  }
  uint32_t ss = 0, se = 0, ahal = 0;
  if (!ReadU8(ss) || !ReadU8(se) || !ReadU8(ahal)) {
    return false;
  }
  m_pFrame->nScanComponents = static_cast<int16_t>(ns);
  m_pFrame->nSs = static_cast<int32_t>(ss);
  m_pFrame->nPt = static_cast<int32_t>(ahal & 0x0F);
  return true;
}

bool LosslessJPEGDecoder::PrepareScan()
{
  LosslessJPEGFrame& frame = *m_pFrame;
  for (int c = 0; c < frame.nComponents; ++c) {
    if (frame.components[c].nHorizontalFactor != 1 || frame.components[c].nVerticalFactor != 1) {
      return false;
    }
  }
  if (frame.nScanComponents < 1 || frame.nScanComponents > 4) {
    return false;
  }
  for (int i = 0; i < frame.nScanComponents; ++i) {
    frame.scanOrder[i] = static_cast<int16_t>(i);
  }
  // The first-row predictor is 2^(P - Pt - 1): the precision must exceed the point transform.
  if (frame.nSamplesPerLine <= 0 || frame.nLines <= 0 || frame.nPrecision < 2 ||
      frame.nPrecision > 16 || frame.nPt >= frame.nPrecision) {
    return false;
  }
  const size_t samples = static_cast<size_t>(frame.nSamplesPerLine) * frame.nScanComponents;
  m_vecCurrentRow.assign(samples, 0);
  m_vecPreviousRow.assign(samples, 0);
  return true;
}

// Codes count up within a length and double when the length grows. With two codes of length 2 and
// one of length 3 they are 00, 01 and 100, so mincode[3] and maxcode[3] are both 4 and valptr[3]
// is 2.
bool LosslessJPEGDecoder::BuildHuffmanTables()
{
  for (int i = 0; i < m_pFrame->nScanComponents; ++i) {
    const int selector = m_pFrame->scanComponents[i]->nTableSelector;
    if (selector < 0 || selector > 3 || !m_pFrame->dcTables[selector]) {
      return false;
    }
    LosslessJPEGHuffmanTable& t = *m_pFrame->dcTables[selector];
    int32_t code = 0;
    int32_t index = 0;
    std::fill(std::begin(t.lookLength), std::end(t.lookLength), 0);
    for (int l = 1; l <= 16; ++l) {
      if (t.bits[l] == 0) {
        t.maxcode[l] = -1;
      } else {
        t.valptr[l] = index;
        t.mincode[l] = code;
        for (int k = 0; k < t.bits[l]; ++k, ++code, ++index) {
          if (l <= 8) {
            // A short code owns each 8-bit value that starts with it: code 01 has shift 6 and
            // fills entries 64 to 127.
            const int shift = 8 - l;
            const int first = code << shift;
            const int last = first | ((1 << shift) - 1);
            // Codes that do not fit their length make the table unusable.
            if (last > 255) {
              return false;
            }
            for (int e = first; e <= last; ++e) {
              t.lookLength[e] = static_cast<uint8_t>(l);
              t.lookSymbol[e] = t.huffval[index];
            }
          }
        }
        t.maxcode[l] = code - 1;
        if (code > (1 << l)) {
          return false;
        }
      }
      code <<= 1;
    }
    // Larger than any 17-bit value, so the search in HuffDecode stops at length 17 at the latest.
    t.maxcode[17] = 0xFFFFF;
  }
  return true;
}

// The valid bits are the low m_nBitsLeft ones. Refilling below 25 bits leaves room for a whole
// byte in the 32-bit buffer. The argument matters once the data have ended: zero bytes are then
// added just until nbits is met or the fill limit is reached.
void LosslessJPEGDecoder::FillBitBuffer(int nbits)
{
  while (m_nBitsLeft < 25) {
    bool dataByte = false;
    uint32_t byte = 0;
    if (m_nPosition < m_nSize) {
      byte = m_pData[m_nPosition++];
      dataByte = true;
      if (byte == 0xFF) {
        // Inside coded data the pair FF 00 stands for one data byte FF, so the zero is dropped.
        if (m_nPosition < m_nSize && m_pData[m_nPosition] == 0x00) {
          ++m_nPosition;
        } else {
          // A marker: leave it for the marker reader.
          --m_nPosition;
          dataByte = false;
        }
      }
    }
    if (!dataByte) {
      if (m_nBitsLeft >= nbits || m_nFillBits >= kMaxFillBits) {
        return;
      }
      byte = 0;
      m_nFillBits += 8;
    }
    m_nBitBuffer = (m_nBitBuffer << 8) | byte;
    m_nBitsLeft = static_cast<int16_t>(m_nBitsLeft + 8);
  }
}

// Takes the highest of the valid bits: with 10 left, a request for 3 shifts by 7 and masks with 7.
// Callers ask for 1 to 15 bits, within what one refill supplies.
bool LosslessJPEGDecoder::GetBits(int nbits, int32_t& value)
{
  if (m_nBitsLeft < nbits) {
    FillBitBuffer(nbits);
    if (m_nBitsLeft < nbits) {
      return false;
    }
  }
  m_nBitsLeft = static_cast<int16_t>(m_nBitsLeft - nbits);
  value = static_cast<int32_t>((m_nBitBuffer >> m_nBitsLeft) & ((1u << nbits) - 1));
  return true;
}

bool LosslessJPEGDecoder::HuffDecode(const LosslessJPEGHuffmanTable& table, int32_t& symbol)
{
  if (m_nBitsLeft < 8) {
    FillBitBuffer(8);
    if (m_nBitsLeft < 8) {
      return false;
    }
  }
  // Peeks at eight bits; a hit consumes just the code's own length, so the remaining bits stay for
  // the next read.
  const uint32_t look = (m_nBitBuffer >> (m_nBitsLeft - 8)) & 0xFF;
  if (table.lookLength[look] != 0) {
    m_nBitsLeft = static_cast<int16_t>(m_nBitsLeft - table.lookLength[look]);
    symbol = table.lookSymbol[look];
    return true;
  }
  m_nBitsLeft = static_cast<int16_t>(m_nBitsLeft - 8);
  int32_t code = static_cast<int32_t>(look);
  int l = 8;
  // A value above maxcode is the start of a longer code, and the -1 of an unused length pushes the
  // search on as well.
  while (code > table.maxcode[l]) {
    int32_t bit = 0;
    if (!GetBits(1, bit)) {
      return false;
    }
    code = (code << 1) | bit;
    ++l;
  }
  if (l > 16) {
    symbol = 0;
    return true;
  }
  const int32_t index = table.valptr[l] + code - table.mincode[l];
  if (index < 0 || index > 255) {
    return false;
  }
  symbol = table.huffval[index];
  return true;
}

bool LosslessJPEGDecoder::DecodeDifference(const LosslessJPEGHuffmanTable& table, int32_t& difference)
{
  int32_t s = 0;
  if (!HuffDecode(table, s)) {
    return false;
  }
  if (s == 0) {
    difference = 0;
    return true;
  }
  if (s == 16) {
    difference = 32768;
    return true;
  }
  // Lossless differences have at most 16 magnitude bits; a larger symbol is a broken table.
  if (s > 16) {
    return false;
  }
  int32_t v = 0;
  if (!GetBits(s, v)) {
    return false;
  }
  // The lower half of the s-bit range stands for negative differences: with s 3, v 5 stays 5 and v
  // 2 becomes 2 - 8 + 1 = -5.
  difference = v < (1 << (s - 1)) ? v - (1 << s) + 1 : v;
  return true;
}

void LosslessJPEGDecoder::OutputRow(const uint16_t* row)
{
  const int pt = m_pFrame->nPt;
  for (int32_t c = 0; c < m_pFrame->nSamplesPerLine; ++c) {
    m_vecOutput.push_back(static_cast<uint16_t>(row[c] << pt));
  }
}

bool LosslessJPEGDecoder::DecodeImage()
{
  const LosslessJPEGFrame& frame = *m_pFrame;
  if (frame.nScanComponents != 1) {
    return false;
  }
  const LosslessJPEGHuffmanTable& table = *frame.dcTables[frame.scanComponents[0]->nTableSelector];
  const int32_t width = frame.nSamplesPerLine;
  const uint64_t total = static_cast<uint64_t>(width) * static_cast<uint64_t>(frame.nLines);
  // Every sample costs at least one bit, so the input bounds what can be decoded.
  const uint64_t reachable = static_cast<uint64_t>(m_nSize) * 8 + kMaxFillBits;
  // A header claiming 65535 x 65535 samples over a 1000-byte input reserves 8256 entries instead
  // of about four billion.
  m_vecOutput.reserve(m_vecOutput.size() + static_cast<size_t>(std::min(total, reachable)));

  uint16_t* cur = m_vecCurrentRow.data();
  uint16_t* prev = m_vecPreviousRow.data();
  int32_t d = 0;
  for (int32_t y = 0; y < frame.nLines; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!DecodeDifference(table, d)) {
        return false;
      }
      int32_t predicted = 0;
      if (y == 0) {
        // The first sample has no neighbour and starts from mid-range, 2048 for 12 bits without a
        // point transform. The rest of the first row predicts from the left and the first column
        // from above, whatever nSs says.
        predicted = x == 0 ? (1 << (frame.nPrecision - frame.nPt - 1)) : cur[x - 1];
      } else if (x == 0) {
        predicted = prev[0];
      } else {
        predicted = Predict(frame.nSs, cur[x - 1], prev[x], prev[x - 1]);
      }
      // The cast keeps the sum modulo 65536: 40000 + 32768 gives 7232.
      cur[x] = static_cast<uint16_t>(predicted + d);
    }
    OutputRow(cur);
    // The finished row becomes the row above. The other buffer needs no clearing, as the next row
    // writes each sample before reading it.
    std::swap(cur, prev);
  }
  return true;
}

} // namespace Tovo::Layers
