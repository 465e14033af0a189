#pragma once
// The program's own DICOM reader: one file into a flat record of the header values the
// program needs and the decoded frames of 16-bit offset-binary samples.
#include "tovo/layers/DicomFrame.h"
#include "tovo/math/Point.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Layers {

class DicomStream;

/// Byte order and VR encoding named by the transfer syntax.
enum DicomByteOrderKind { DicomImplicitLittleEndian = 0, DicomExplicitLittleEndian = 1, DicomExplicitBigEndian = 2 };

/// How the Pixel Data value is encoded.
enum DicomPixelEncoding { DicomPixelNative = 0, DicomPixelJPEGLossless = 1, DicomPixelJPEG = 2, DicomPixelJPEG2000 = 3 };

class DicomLoader {
public:
  /// Empty record with the values after Reset.
  DicomLoader();
  DicomLoader(const DicomLoader&) = delete;
  DicomLoader& operator=(const DicomLoader&) = delete;

  /// Reads one file (path in wide characters); headerOnly skips the pixel data. True when the
  /// element stream ended exactly at the end of the file and an element of interest was read.
  bool LoadFile(const std::wstring& path, bool headerOnly);
  /// Reads one DICOM data stream from the start of a binary stream, like LoadFile.
  bool LoadStream(std::istream& stream, bool headerOnly);
  /// Frees the frames and empties the positions and every text; numbers keep their values.
  void Clear();
  /// Frees the frames and puts the header values back to their initial values.
  void Reset();
  /// Whether the file's pixel data are one uncompressed frame of rows x columns grey samples of
  /// 9 to 16 bits, which ReadNativeFrame reads without parsing the header again.
  bool IsPlainNativeFrame() const;
  /// Reads the pixel data of a plain native frame (see IsPlainNativeFrame) from the file at path,
  /// as located by an earlier LoadFile of the same file, into out (rows x columns samples) as
  /// offset binary; false when the file no longer holds them.
  bool ReadNativeFrame(const std::wstring& path, uint16_t* out) const;
  /// Turns samples of the given bits stored into offset binary in place.
  static void ToOffsetBinary(uint16_t* samples, uint32_t count, int bitsStored, bool isSigned);

  /// Series Instance UID as read.
  std::string GetSeriesInstanceUID() const { return m_strSeriesInstanceUID; }
  /// Patient's Birth Date as read.
  std::string GetPatientBirthDate() const { return m_strPatientBirthDate; }
  /// Study Date as read.
  std::string GetStudyDate() const { return m_strStudyDate; }
  /// Study Time as read.
  std::string GetStudyTime() const { return m_strStudyTime; }
  /// Image and Fluoroscopy Area Dose Product as read.
  std::string GetDoseAreaProduct() const { return m_strDoseAreaProduct; }
  /// KVP as read.
  std::string GetKVP() const { return m_strKVP; }
  /// X-Ray Tube Current as read.
  std::string GetTubeCurrent() const { return m_strTubeCurrent; }
  /// Number of Image Position (Patient) elements read.
  unsigned GetImagePositionCount() const { return static_cast<unsigned>(m_vecImagePositions.size()); }
  /// x of image position i; 0 when i is out of range.
  float GetImagePositionX(unsigned i) const { return i < m_vecImagePositions.size() ? m_vecImagePositions[i].x : 0.0f; }
  /// y of image position i; 0 when i is out of range.
  float GetImagePositionY(unsigned i) const { return i < m_vecImagePositions.size() ? m_vecImagePositions[i].y : 0.0f; }
  /// z of image position i; 0 when i is out of range.
  float GetImagePositionZ(unsigned i) const { return i < m_vecImagePositions.size() ? m_vecImagePositions[i].z : 0.0f; }
  /// Patient name up to the first comma (the whole name without a comma).
  std::string GetPatientLastName() const;
  /// Patient name after the first comma; empty without one.
  std::string GetPatientFirstName() const;
  /// Caption printed under DICOM slices; %1, %2 and %3 are left for the caller.
  std::string GetPrintCaption() const;

  bool m_bHeaderOnly = false;
  /// Where the value of the last Pixel Data element read starts in the file (0 none) and its
  /// length in bytes.
  uint64_t m_nPixelDataOffset = 0;
  uint32_t m_nPixelDataLength = 0;
  bool m_bElementRead = false;
  std::vector<DicomFrame> m_vecFrames;
  std::vector<Tovo::Math::Point> m_vecImagePositions;
  std::string m_strPatientName;
  std::string m_strPatientBirthDate;
  float m_fSliceThickness = 0.0f;
  float m_fSpacingBetweenSlices = 0.0f;
  float m_fPixelSpacing[2] = {0.0f, 0.0f};
  float m_fRescaleSlope = 1.0f;
  float m_fRescaleIntercept = 0.0f;
  uint16_t m_nRows = 0;
  uint16_t m_nColumns = 0;
  uint16_t m_nBitsAllocated = 0;
  uint16_t m_nBitsStored = 0;
  uint16_t m_nHighBit = 0;
  uint16_t m_nNumberOfFrames = 1;
  uint16_t m_nSamplesPerPixel = 0;
  /// (0028,0103): 1 when the stored samples are two's complement.
  uint16_t m_nPixelRepresentation = 0;
  int32_t m_nInstanceNumber = -1;
  int32_t m_nByteOrderKind = DicomExplicitLittleEndian;
  int32_t m_nPixelEncoding = DicomPixelNative;
  std::string m_strPatientOrientation;
  std::string m_strSeriesInstanceUID;
  Tovo::Math::Point m_RowDirection;
  Tovo::Math::Point m_ColumnDirection;
  std::string m_strStudyTime;
  std::string m_strStudyDate;
  std::string m_strDoseAreaProduct;
  std::string m_strModelName;
  std::string m_strAcquisitionDate;
  std::string m_strKVP;
  std::string m_strTubeCurrent;
  std::string m_strExposureTime;

private:
  using ItemDecoder = bool (DicomLoader::*)(const uint8_t* data, uint32_t size);

  bool ReadDicomFilePrefix(DicomStream& stream);
  bool GetNextTag(DicomStream& stream, bool& inSequence, int depth);
  bool CheckTagLength(DicomStream& stream, uint16_t vr, uint16_t field, uint32_t& length);
  bool ReadElementValue(DicomStream& stream, uint16_t group, uint16_t element, uint16_t vr,
                        uint32_t length, int depth);
  bool ReadPrivateData(DicomStream& stream, uint32_t length);
  bool ReadStringData(DicomStream& stream, uint32_t length, std::string& text);
  bool ReadNumberData(DicomStream& stream, uint32_t length, float& value);
  bool ReadIntegerData(DicomStream& stream, uint32_t length, uint16_t& value);
  bool ReadTagTableElement(DicomStream& stream, uint32_t tag, uint32_t length, bool& handled);
  bool ReadDecimalStrings(DicomStream& stream, uint32_t length, std::vector<std::string>& parts);
  bool ReadPixelSpacing(DicomStream& stream, uint32_t length);
  bool ReadImagePosition(DicomStream& stream, uint32_t length);
  bool ReadImageOrientation(DicomStream& stream, uint32_t length);
  bool ReadDataSequence(DicomStream& stream, uint32_t length, int depth);
  bool ReadInsignificantData(DicomStream& stream, uint32_t length);
  bool ReadTransferSyntax(DicomStream& stream, uint32_t length);

  bool ReadPixelData(DicomStream& stream, uint32_t length);
  bool ReadRawPixelData(DicomStream& stream, uint32_t length);
  bool DivideBufferOnFrames(const uint16_t* samples, uint32_t count);
  bool ReadJPEGPixelData(DicomStream& stream, uint32_t length);
  bool ReadJPEGExtendedReadDataAsSequence(DicomStream& stream, uint32_t length);
  bool ReadJPEGLosslessFirstOrderReadDataAsSequence(DicomStream& stream, uint32_t length);
  bool ReadJPEG2KAsSequence(DicomStream& stream, uint32_t length);
  /// The frames of encapsulated pixel data, one per (FFFE,E000) item; itemsOnly walks the tags
  /// four bytes at a time between the items (the lossless and JPEG 2000 readers).
  bool ReadEncapsulatedFrames(DicomStream& stream, const char* method, ItemDecoder decoder, bool itemsOnly);
  using FrameDecoder = std::unique_ptr<uint16_t[]> (*)(const uint8_t* data, uint32_t size, uint32_t& width,
                                                        uint32_t& height, uint64_t maxSamples);
  template <FrameDecoder decode>
  bool DecodeImageItem(const uint8_t* data, uint32_t size);
  bool DecodeJPEG2000Item(const uint8_t* data, uint32_t size);
  bool DecodeLosslessItem(const uint8_t* data, uint32_t size);
  bool AppendFrame(const uint16_t* samples, uint32_t count, const char* error);
  bool ReadRLECompressedPixelData(DicomStream& stream, uint32_t length);

  /// True once (0002,0010) was read: from then on the syntax decides explicit or implicit VR.
  bool m_bTransferSyntaxRead = false;
};

} // namespace Tovo::Layers
