#pragma once
// The program's own decoder of lossless JPEG (process 14, SOF3): one grey-scale scan with
// predictors 1 to 7 and a point transform, from memory into 16-bit samples.
#include "tovo/layers/LosslessJPEGFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Layers {

class LosslessJPEGDecoder {
public:
  LosslessJPEGDecoder() = default;
  ~LosslessJPEGDecoder() { Release(); }
  LosslessJPEGDecoder(const LosslessJPEGDecoder&) = delete;
  LosslessJPEGDecoder& operator=(const LosslessJPEGDecoder&) = delete;

  /// Remembers the stream (not copied, not owned).
  void SetInput(const uint8_t* data, uint32_t size);
  /// Decodes the stream; on success the output holds X x Y samples, top row first.
  bool Decode();
  /// Frees the frame record, the row buffers and the output.
  void Release();

  /// Decoded samples, already shifted left by the point transform.
  const std::vector<uint16_t>& GetOutput() const { return m_vecOutput; }
  /// Samples per line of the decoded frame.
  int32_t GetWidth() const { return m_pFrame ? m_pFrame->nSamplesPerLine : 0; }
  /// Lines of the decoded frame.
  int32_t GetHeight() const { return m_pFrame ? m_pFrame->nLines : 0; }

private:
  bool ReadMarker();
  bool ReadU8(uint32_t& value);
  bool ReadU16(uint32_t& value);
  bool ReadFrameHeader();
  bool ReadHuffmanTables();
  bool ReadScanHeader();
  bool SkipSegment();
  bool PrepareScan();
  bool BuildHuffmanTables();
  bool DecodeImage();
  void FillBitBuffer(int nbits);
  bool GetBits(int nbits, int32_t& value);
  bool HuffDecode(const LosslessJPEGHuffmanTable& table, int32_t& symbol);
  bool DecodeDifference(const LosslessJPEGHuffmanTable& table, int32_t& difference);
  void OutputRow(const uint16_t* row);

  const uint8_t* m_pData = nullptr;
  uint32_t m_nSize = 0;
  uint32_t m_nPosition = 0;
  std::unique_ptr<LosslessJPEGFrame> m_pFrame;
  std::vector<uint16_t> m_vecOutput;
  std::vector<uint16_t> m_vecCurrentRow;
  std::vector<uint16_t> m_vecPreviousRow;
  bool m_bScanRead = false;
  bool m_bScanDecoded = false;
  int16_t m_nBitsLeft = 0;
  uint32_t m_nBitBuffer = 0;
  /// Zero bits fed after the entropy-coded data ran out; bounded so that a short stream that
  /// claims a huge frame fails instead of producing samples from nothing.
  uint32_t m_nFillBits = 0;
};

} // namespace Tovo::Layers
