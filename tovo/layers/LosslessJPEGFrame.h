#pragma once
// Records of the lossless JPEG decoder: frame header, components and Huffman tables.
#include <cstdint>
#include <memory>

namespace Tovo::Layers {

/// One component of a frame header.
struct LosslessJPEGComponent {
  int16_t nIdentifier = 0;
  int16_t nIndex = 0;
  int16_t nHorizontalFactor = 0;
  int16_t nVerticalFactor = 0;
  int16_t nTableSelector = 0;
};

/// A DC Huffman table with its derived decoding tables.
struct LosslessJPEGHuffmanTable {
  uint8_t bits[17] = {};      ///< bits[l]: number of codes of length l (1..16)
  uint8_t huffval[256] = {};  ///< symbols in order of increasing code length
  int32_t mincode[17] = {};   ///< smallest code of each length
  int32_t maxcode[18] = {};   ///< largest code of each length, -1 when none; [17] ends the search
  int32_t valptr[17] = {};    ///< index in huffval of the first symbol of each length
  uint8_t lookLength[256] = {}; ///< code length of an 8-bit prefix, 0 for longer codes
  uint8_t lookSymbol[256] = {}; ///< symbol of an 8-bit prefix
};

/// Frame and scan header of one lossless JPEG stream.
struct LosslessJPEGFrame {
  int32_t nSamplesPerLine = 0; ///< X
  int32_t nLines = 0;          ///< Y
  int32_t nPrecision = 0;      ///< P
  std::unique_ptr<LosslessJPEGComponent[]> components;
  int16_t nComponents = 0;
  int16_t nScanComponents = 0;
  int16_t scanOrder[4] = {};
  LosslessJPEGComponent* scanComponents[4] = {};
  std::unique_ptr<LosslessJPEGHuffmanTable> dcTables[4];
  int32_t nSs = 0; ///< predictor selection value
  int32_t nPt = 0; ///< point transform
};

} // namespace Tovo::Layers
