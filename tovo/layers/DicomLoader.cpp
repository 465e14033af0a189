/*
 * Walks a DICOM stream element by element, keeps the header values it recognises in members and
 * turns pixel data into frames of 16-bit offset-binary samples. LoadFile opens a file for
 * LoadStream, which checks the prefix and calls GetNextTag until no bytes are left; GetNextTag
 * decodes tag, VR and length, and ReadElementValue picks the reader. The transfer syntax, image
 * size, precision and frame count must come before the pixel data, since the pixel readers choose
 * and check their work by them. A reader that returns false ends the load. A header-only load
 * skips the pixels but notes where they are, so that ReadNativeFrame can fetch a plain frame
 * later.
 */
#include "tovo/layers/DicomLoader.h"

#include "tovo/layers/DecodeJPEG.h"
#include "tovo/layers/DecodeJPEG2000.h"
#include "tovo/layers/DicomStream.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LosslessJPEGDecoder.h"
#include "tovo/layers/PatientName.h"
#include "tovo/utils/BufferedFileReader.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <new>
#include <sstream>

namespace Tovo::Layers {

namespace {

// Marks a value whose end is given by a sequence delimiter (FFFE,E0DD) instead of a byte count.
constexpr uint32_t kUndefinedLength = 0xFFFFFFFF;
// Deepest nesting of undefined-length sequences read element by element; real files nest a
// few levels, a crafted one could otherwise exhaust the stack.
constexpr int kMaxSequenceDepth = 32;

// Puts the first letter in the low byte, as a little-endian 16-bit read of the two letters does:
// 'U' (0x55) and 'S' (0x53) give 0x5355. Being constexpr, it can fill the lookup table without
// work at run time.
constexpr uint16_t VRWord(char a, char b)
{
  return static_cast<uint16_t>(static_cast<uint8_t>(a) | (static_cast<uint8_t>(b) << 8));
}

// These are internal codes, not the two letters as stored in a file. Zero means an unknown VR and
// is also what GetNextTag passes on for an element read implicitly, so no real VR may take it.
enum VRCode : uint16_t {
  VR_NONE = 0, VR_AE = 1, VR_AS = 2, VR_AT = 3, VR_CS = 4, VR_DA = 5, VR_DS = 6, VR_DT = 7,
  VR_FL = 8, VR_FD = 9, VR_IS = 10, VR_LO = 11, VR_LT = 12, VR_OB = 13, VR_OF = 14, VR_OW = 15,
  VR_PN = 16, VR_SH = 17, VR_SL = 18, VR_SS = 19, VR_SQ = 20, VR_ST = 21, VR_TM = 22, VR_UI = 23,
  VR_UL = 24, VR_UN = 25, VR_US = 26, VR_UT = 27, VR_OD = 28, VR_OL = 29, VR_OV = 30, VR_SV = 31,
  VR_UC = 32, VR_UR = 33, VR_UV = 34
};

// Every VR of the current standard is known, so that a valid file is never refused for one
// element of a newer VR; the value of an element outside the tag table is skipped either way.
uint16_t GetVRCode(uint16_t word)
{
  static const struct { uint16_t word; uint16_t code; } table[] = {
    {VRWord('A', 'E'), VR_AE}, {VRWord('A', 'S'), VR_AS}, {VRWord('A', 'T'), VR_AT},
    {VRWord('C', 'S'), VR_CS}, {VRWord('D', 'A'), VR_DA}, {VRWord('D', 'S'), VR_DS},
    {VRWord('D', 'T'), VR_DT}, {VRWord('F', 'L'), VR_FL}, {VRWord('F', 'D'), VR_FD},
    {VRWord('I', 'S'), VR_IS}, {VRWord('L', 'O'), VR_LO}, {VRWord('L', 'T'), VR_LT},
    {VRWord('O', 'B'), VR_OB}, {VRWord('O', 'F'), VR_OF}, {VRWord('O', 'W'), VR_OW},
    {VRWord('P', 'N'), VR_PN}, {VRWord('S', 'H'), VR_SH}, {VRWord('S', 'L'), VR_SL},
    {VRWord('S', 'S'), VR_SS}, {VRWord('S', 'Q'), VR_SQ}, {VRWord('S', 'T'), VR_ST},
    {VRWord('T', 'M'), VR_TM}, {VRWord('U', 'I'), VR_UI}, {VRWord('U', 'L'), VR_UL},
    {VRWord('U', 'N'), VR_UN}, {VRWord('U', 'S'), VR_US}, {VRWord('U', 'T'), VR_UT},
    {VRWord('O', 'D'), VR_OD}, {VRWord('O', 'L'), VR_OL}, {VRWord('O', 'V'), VR_OV},
    {VRWord('S', 'V'), VR_SV}, {VRWord('U', 'C'), VR_UC}, {VRWord('U', 'R'), VR_UR},
    {VRWord('U', 'V'), VR_UV}};
  for (const auto& entry : table) {
    if (entry.word == word) {
      return entry.code;
    }
  }
  // The low half of an implicit length normally ends up here too: a length of 8 is the word
  // 0x0008, which is no pair of letters. GetNextTag uses this to tell the implicit form from the
  // explicit one.
  return VR_NONE;
}

// Separates an explicit VR that the table lacks from the low half of an implicit length. 0x5A5A
// ("ZZ") passes, while 0x000A does not, as neither of its bytes is a capital letter.
bool LooksLikeVR(uint16_t word)
{
  const int a = word & 0xFF;
  const int b = word >> 8;
  return a >= 'A' && a <= 'Z' && b >= 'A' && b <= 'Z';
}

// VRs whose explicit form has two reserved bytes and a 32-bit length (besides OB, OW, SQ, UN
// and UT, which have their own rules).
bool HasLongLength(uint16_t code)
{
  return code == VR_OD || code == VR_OF || code == VR_OL || code == VR_OV || code == VR_SV ||
         code == VR_UC || code == VR_UR || code == VR_UV;
}

// Joins both halves into one number that can be a case label: group 0x0028 and element 0x0010 give
// 0x00280010.
constexpr uint32_t Tag(uint16_t group, uint16_t element)
{
  return (static_cast<uint32_t>(group) << 16) | element;
}

// Decimal text as a number, independent of the process locale; 0 when it is not a number.
double ToNumber(const std::string& text)
{
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  // The stream fails on empty text, on text that does not start with a number and on a number too
  // large for a double. Blanks after the number do not make it fail, so a padded "0.5 " gives 0.5.
  return in.fail() ? 0.0 : value;
}

// Converting a double outside the float range is undefined in C++, so such a value becomes 0 like
// text that is no number. For example, 1e39 lies above FLT_MAX (about 3.4e38) and gives 0.
float ToFloat(const std::string& text)
{
  const double value = ToNumber(text);
  if (value > static_cast<double>(FLT_MAX) || value < -static_cast<double>(FLT_MAX)) {
    return 0.0f;
  }
  return static_cast<float>(value);
}

// Like atoi, but a value out of the int range saturates instead of being undefined.
int32_t ToInteger(const std::string& text)
{
  // strtoll skips leading blanks, stops at the first character that is no digit and saturates by
  // itself at the long long range, so the clamp below works on a defined value. "3000000000"
  // becomes 2147483647 and empty text becomes 0.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// Removes the blanks that pad a value to an even length: "120 " becomes "120". Text made of blanks
// alone has no last other character and comes back unchanged.
std::string TrimRight(const std::string& text)
{
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? text : text.substr(0, last + 1);
}

} // namespace

DicomLoader::DicomLoader()
{
  Reset();
}

// Releases the frames and empties positions and texts, but leaves the sizes, spacings, rescale
// values and encoding as they are. Reset is the one that puts those back to their defaults.
void DicomLoader::Clear()
{
  m_vecFrames.clear();
  m_vecImagePositions.clear();
  for (std::string* text : {&m_strPatientName, &m_strPatientBirthDate, &m_strPatientOrientation,
                            &m_strSeriesInstanceUID, &m_strStudyTime, &m_strStudyDate,
                            &m_strDoseAreaProduct, &m_strModelName, &m_strAcquisitionDate, &m_strKVP,
                            &m_strTubeCurrent, &m_strExposureTime}) {
    text->clear();
  }
}

// LoadFile and LoadStream do not call this, so a caller that uses the object for another file must
// do so first. Otherwise the 16-bit header fields, which keep their first nonzero value, would
// still describe the earlier file.
void DicomLoader::Reset()
{
  m_bHeaderOnly = false;
  m_nPixelDataOffset = 0;
  m_nPixelDataLength = 0;
  m_vecFrames.clear();
  m_strPatientName.clear();
  m_strPatientBirthDate.clear();
  m_fSliceThickness = 0.0f;
  m_fSpacingBetweenSlices = 0.0f;
  m_fPixelSpacing[0] = 0.0f;
  m_fPixelSpacing[1] = 0.0f;
  // Slope 1 and intercept 0 leave stored values unchanged, which suits a file that has no rescale
  // elements.
  m_fRescaleSlope = 1.0f;
  m_fRescaleIntercept = 0.0f;
  m_nRows = 0;
  m_nColumns = 0;
  m_nBitsAllocated = 0;
  m_nBitsStored = 0;
  m_nHighBit = 0;
  // A file without the number of frames element holds one frame.
  m_nNumberOfFrames = 1;
  m_nSamplesPerPixel = 0;
  m_nPixelRepresentation = 0;
  // Stays at -1 when the file has no instance number, since 0 can be a real one.
  m_nInstanceNumber = -1;
  // These two defaults matter beyond a bare data set: ReadTransferSyntax leaves the byte order
  // untouched for JPEG lossless, JPEG 2000 and unknown syntaxes, and the pixel encoding untouched
  // for unknown ones.
  m_nByteOrderKind = DicomExplicitLittleEndian;
  m_nPixelEncoding = DicomPixelNative;
  m_strPatientOrientation.clear();
  m_strSeriesInstanceUID.clear();
  m_bTransferSyntaxRead = false;
}

std::string DicomLoader::GetPatientLastName() const
{
  // Without a comma find returns npos, and substr then takes the whole text as the last name.
  // "LAST,FIRST" gives "LAST".
  return m_strPatientName.substr(0, m_strPatientName.find(','));
}

std::string DicomLoader::GetPatientFirstName() const
{
  const size_t comma = m_strPatientName.find(',');
  // The comma itself is stepped over, but a blank after it is kept. A comma at the very end gives
  // an empty string, because substr accepts a start equal to the size.
  return comma == std::string::npos ? std::string() : m_strPatientName.substr(comma + 1);
}

// The result is a template: %1, %2 and %3 stay in the text as placeholders in the style of
// QString::arg. The blanks that pad the exposure values are trimmed so that the units follow the
// numbers directly.
std::string DicomLoader::GetPrintCaption() const
{
  std::ostringstream out;
  // The pieces below need eight characters, YYYYMMDD, which come out as DD/MM/YYYY. A shorter date
  // is left out and the caption then starts with the dash; without this test substr could throw
  // for a start past the end.
  if (m_strAcquisitionDate.size() > 7) {
    out << m_strAcquisitionDate.substr(6, 2) << "/" << m_strAcquisitionDate.substr(4, 2) << "/"
        << m_strAcquisitionDate.substr(0, 4);
  }
  out << " - " << Tovo::Layers::PatientNameInWords(GetPatientLastName(), GetPatientFirstName()) << "\n";
  out << "%1 " << "(" << TrimRight(m_strKVP) << "kV " << TrimRight(m_strTubeCurrent) << "mA "
      << TrimRight(m_strExposureTime) << "ms)\n" << "page %2/%3\n";
  return out.str();
}

bool DicomLoader::LoadFile(const std::wstring& path, bool headerOnly)
{
  m_bHeaderOnly = headerOnly;
  Tovo::Utils::BufferedFileReader file(path);
  if (!file.IsOpen()) {
    Tovo::Utils::WriteLog("Can not open file '%s' for reading", QFile::encodeName(QString::fromStdWString(path)).constData());
    return false;
  }
  // The reader lives only as long as this call and is not kept, which is why ReadNativeFrame opens
  // the path again.
  return LoadStream(file, headerOnly);
}

bool DicomLoader::LoadStream(std::istream& input, bool headerOnly)
{
  m_bHeaderOnly = headerOnly;
  // IsPlainNativeFrame takes a nonzero offset as proof that this load found pixel data. A leftover
  // from an earlier load would send ReadNativeFrame to a place in the wrong file.
  m_nPixelDataOffset = 0;
  m_nPixelDataLength = 0;
  DicomStream stream(input);
  if (!ReadDicomFilePrefix(stream)) {
    return false;
  }
  // Becomes true with the first element that is stored or is pixel data, and is the result when
  // the stream ends. The prefix check lets files without a magic word through, so this is what
  // refuses a stream in which nothing known was found.
  m_bElementRead = false;
  // Stays false at the top level, where an item or delimiter tag is an error.
  bool inSequence = false;
  for (;;) {
    // Eight zero bytes read implicitly are an empty element of tag (0000,0000), which changes
    // nothing: the runs of them in a damaged or sparse file are passed over in the bytes read
    // ahead instead of element by element.
    const bool zerosImplicit = !m_bTransferSyntaxRead || m_nByteOrderKind == DicomImplicitLittleEndian;
    // In an explicit data set zeros are not passed over: two zero bytes are no valid VR there, and
    // GetNextTag has to refuse them.
    if (zerosImplicit && stream.SkipZeros(8) > 0 && stream.BytesLeft() == 0) {
      return m_bElementRead;
    }
    if (!GetNextTag(stream, inSequence, 0)) {
      return false;
    }
    // The end is tested between elements, so a stream may stop after a complete element, while one
    // that breaks off within a tag or length fails in GetNextTag.
    if (stream.BytesLeft() == 0) {
      return m_bElementRead;
    }
  }
}

// Leaves the stream at the first element for three layouts: "DICM" at the very start, "DICM" after
// the 128-byte preamble, or neither. In the last case it goes back to the start and the bytes are
// taken as a bare data set, whose validity is settled by the elements that follow.
bool DicomLoader::ReadDicomFilePrefix(DicomStream& stream)
{
  char magic[4];
  if (!stream.Read(magic, 4)) {
    Tovo::Utils::WriteLog("ReadDicomFilePrefix() - read error (0) ");
    return false;
  }
  if (std::memcmp(magic, "DICM", 4) == 0) {
    return true;
  }
  if (!stream.SeekTo(128)) {
    Tovo::Utils::WriteLog("ReadDicomFilePrefix() - read error (1) ");
    return false;
  }
  if (!stream.Read(magic, 4)) {
    Tovo::Utils::WriteLog("ReadDicomFilePrefix() - read error (2) ");
    return false;
  }
  if (std::memcmp(magic, "DICM", 4) == 0) {
    return true;
  }
  if (!stream.SeekTo(0)) {
    Tovo::Utils::WriteLog("ReadDicomFilePrefix() - read error (2) ");
    return false;
  }
  return true;
}

// Reads one element, or one item or delimiter tag inside a sequence of undefined length.
// ReadDataSequence passes inSequence as true and repeats the call until the sequence delimiter
// clears it here. The depth is handed on unchanged so that a nested sequence can test the nesting
// limit.
bool DicomLoader::GetNextTag(DicomStream& stream, bool& inSequence, int depth)
{
  uint16_t group = 0;
  uint16_t element = 0;
  if (!stream.ReadU16(group)) {
    Tovo::Utils::WriteLog("GetNextTag() - read error (0) ");
    return false;
  }
  if (!stream.ReadU16(element)) {
    Tovo::Utils::WriteLog("GetNextTag() - read error (1) ");
    return false;
  }
  // Item and delimiter tags have no VR even in explicit encoding, so they must be sorted out
  // before the next two bytes are read as one.
  const bool delimiter = group == 0xFFFE && (element == 0xE000 || element == 0xE00D || element == 0xE0DD);
  if (inSequence && delimiter) {
    // The delimiter's own length is left in the stream; ReadDataSequence reads it once its loop
    // has ended. Reading it here as well would swallow the first four bytes of the next element.
    if (element == 0xE0DD) {
      inSequence = false;
      return true;
    }
    // The item length is read to move past it and is not used. The elements of the item are taken
    // one by one by the following calls, so items of defined and undefined length are walked
    // alike.
    uint32_t itemLength = 0;
    if (!stream.ReadU32(itemLength)) {
      Tovo::Utils::WriteLog(element == 0xE00D ? "GetNextTag() - read item length error in sequence"
                                              : "GetNextTag() - read item length error");
      return false;
    }
    return true;
  }
  if (delimiter) {
    Tovo::Utils::WriteLog("GetNextTag() - something is wrong in sequence - invalid ID of tag");
    return false;
  }

  uint16_t vrWord = 0;
  if (!stream.ReadU16(vrWord)) {
    Tovo::Utils::WriteLog("GetNextTag() - read error (2) ");
    return false;
  }
  // Once the transfer syntax is known it decides the encoding of the data set; the meta group
  // and a bare data set without a syntax are recognised element by element from the VR bytes.
  const bool byElement = group == 0x0002 || !m_bTransferSyntaxRead;
  const uint16_t vr = GetVRCode(vrWord);
  // Where the choice is made by element, a known VR means explicit, so the meta group can be
  // explicit in front of an implicit data set. Elsewhere only the implicit syntax turns the
  // explicit form off.
  const bool isExplicit = byElement ? vr != VR_NONE : m_nByteOrderKind != DicomImplicitLittleEndian;
  uint32_t length = 0;
  if (isExplicit) {
    // Without a known VR it cannot be told whether a 16-bit or a 32-bit length follows, so the
    // walk cannot go on.
    if (vr == VR_NONE) {
      Tovo::Utils::WriteLog("GetNextTag() - undefined value representation ");
      return false;
    }
    uint16_t field = 0;
    if (!stream.ReadU16(field)) {
      Tovo::Utils::WriteLog("GetNextTag() - read error (4) ");
      return false;
    }
    if (!CheckTagLength(stream, vr, field, length)) {
      return false;
    }
  } else {
    // Two capital letters outside the table are taken as a VR rather than a length. Read as a
    // length, "ZZ" would become 0x5A5A, or 23130, in the low half alone and the walk would lose
    // its place.
    if (byElement && LooksLikeVR(vrWord)) {
      Tovo::Utils::WriteLog("GetNextTag() - undefined value representation ");
      return false;
    }
    uint16_t high = 0;
    if (!stream.ReadU16(high)) {
      Tovo::Utils::WriteLog("GetNextTag() - read error (3) ");
      return false;
    }
    // In the implicit form the word read as a VR is really the low half of a 32-bit length: 0x0204
    // with a high half of 0 gives 516 bytes, with a high half of 1 it gives 66052.
    length = (static_cast<uint32_t>(high) << 16) | vrWord;
  }
  // An implicit element goes on as VR_NONE, which ReadElementValue needs to recognise an implicit
  // sequence by its undefined length.
  return ReadElementValue(stream, group, element, isExplicit ? vr : uint16_t(VR_NONE), length, depth);
}

// Turns the 16 bits after an explicit VR into the value length. For short VRs they are the length;
// for long ones they are reserved zeros and a 32-bit length follows. UN and UT leave here with the
// field as it is, and ReadPrivateData reads their 32-bit length when the field is 0.
bool DicomLoader::CheckTagLength(DicomStream& stream, uint16_t vr, uint16_t field, uint32_t& length)
{
  length = field;
  switch (vr) {
  case VR_UI:
    // DICOM values take up an even number of bytes. An odd UID length such as 17 is read as 18, so
    // that the pad byte is not mistaken for the start of the next tag.
    if (length % 2 != 0) {
      ++length;
    }
    return true;
  case VR_OW:
    // Both 0 and 4 are followed by a 32-bit length here; another value is itself the length.
    if (field == 0 || field == 4) {
      if (!stream.ReadU32(length)) {
        Tovo::Utils::WriteLog("CheckTagLength() - read error (0) ");
        return false;
      }
    }
    return true;
  case VR_SQ:
    if (field != 0) {
      Tovo::Utils::WriteLog("CheckTagLength() - sequence legth error");
      return false;
    }
    if (!stream.ReadU32(length)) {
      Tovo::Utils::WriteLog("CheckTagLength() - read error (2) ");
      return false;
    }
    return true;
  default:
    // The order of the tests matters: four more bytes are consumed just for a long VR with a zero
    // field. A short VR of length 0 must stay an empty value, and a nonzero field on a long VR is
    // taken as its length.
    if ((vr == VR_OB || HasLongLength(vr)) && field == 0 && !stream.ReadU32(length)) {
      Tovo::Utils::WriteLog("CheckTagLength() - read error (1) ");
      return false;
    }
    return true;
  }
}

// Sorts out sequences and skipped VRs before looking at the tag, so a tag known to the table is
// not stored when it comes as UN or UT. Then the table is asked, then the two pixel data tags, and
// what remains is skipped.
bool DicomLoader::ReadElementValue(DicomStream& stream, uint16_t group, uint16_t element, uint16_t vr,
                                   uint32_t length, int depth)
{
  // An implicit element names no VR, so the undefined length is what reveals a sequence. Pixel
  // data of undefined length therefore reaches the pixel readers below only with an explicit VR.
  if (vr == VR_SQ || (vr == VR_NONE && length == kUndefinedLength)) {
    return ReadDataSequence(stream, length, depth);
  }
  if (vr == VR_UN || vr == VR_UT) {
    return ReadPrivateData(stream, length);
  }
  const uint32_t tag = Tag(group, element);
  bool handled = false;
  if (!ReadTagTableElement(stream, tag, length, handled)) {
    return false;
  }
  if (handled) {
    m_bElementRead = true;
    return true;
  }
  if (tag == Tag(0x7FE0, 0x0010)) {
    // The position is taken before a byte of the value is consumed, because ReadNativeFrame seeks
    // to it in the file.
    m_nPixelDataOffset = stream.Consumed();
    m_nPixelDataLength = length;
  }
  // Both pixel elements replace the frames read so far, so when a file has both, the frames of the
  // later one remain.
  if (tag == Tag(0x7FE0, 0x0010) || tag == Tag(0x07A1, 0x100A)) {
    if (m_bHeaderOnly) {
      // A file cut inside its pixel data still has its whole header; the pixels are found
      // missing when they are read.
      if (tag == Tag(0x7FE0, 0x0010) && length != kUndefinedLength && length > stream.BytesLeft()) {
        stream.Skip(stream.BytesLeft());
      } else if (!ReadInsignificantData(stream, length)) {
        return false;
      }
    } else if (!(tag == Tag(0x7FE0, 0x0010) ? ReadPixelData(stream, length)
                                             : ReadRLECompressedPixelData(stream, length))) {
      return false;
    }
    m_bElementRead = true;
    return true;
  }
  return ReadInsignificantData(stream, length);
}

// Handles UN and UT, whose 16-bit field comes in as the length: 0 stands for the reserved bytes
// and the real 32-bit length is still to be read. An undefined length is then passed over item by
// item.
bool DicomLoader::ReadPrivateData(DicomStream& stream, uint32_t length)
{
  if (length == 0 && !stream.ReadU32(length)) {
    Tovo::Utils::WriteLog("ReadPrivateData() - read error (4) ");
    return false;
  }
  // The value is not used: skip it instead of reading it into memory.
  return ReadInsignificantData(stream, length);
}

bool DicomLoader::ReadStringData(DicomStream& stream, uint32_t length, std::string& text)
{
  // Tested before the allocation, so that a damaged length does not ask for up to 4 GB. An
  // undefined length normally ends here as well.
  if (length > stream.BytesLeft()) {
    Tovo::Utils::WriteLog("ReadStringData - read error (1)");
    return false;
  }
  // One more byte holds the terminating zero. The cast to size_t comes before the addition, which
  // in 32 bits would wrap to 0 for the largest length.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
  if (!buffer) {
    Tovo::Utils::WriteLog("ReadStringData - memory error (0)");
    return false;
  }
  if (!stream.Read(buffer.get(), length)) {
    Tovo::Utils::WriteLog("ReadStringData - read error (1)");
    return false;
  }
  buffer[length] = 0;
  // The copy stops at the first zero byte, which removes the zero that pads a UID:
  // "1.2.840.10008.1.2" has 17 characters and is stored in 18 bytes. ReadTransferSyntax depends on
  // this, as it compares whole strings. Padding blanks are kept.
  text.assign(buffer.get());
  return true;
}

// Leaves the field alone when the bytes cannot be read, but stores 0 when they hold no number. Of
// several values separated by backslashes the first is taken.
bool DicomLoader::ReadNumberData(DicomStream& stream, uint32_t length, float& value)
{
  std::string text;
  if (!ReadStringData(stream, length, text)) {
    return false;
  }
  value = ToFloat(text);
  return true;
}

bool DicomLoader::ReadIntegerData(DicomStream& stream, uint32_t length, uint16_t& value)
{
  // A binary integer is a 16-bit word; only the first four bytes are looked at, the rest of a
  // longer value is skipped.
  uint8_t slot[4] = {0, 0, 0, 0};
  const uint32_t head = length < 4 ? length : 4;
  // Head and rest together consume exactly the element's length, which keeps the stream on the
  // next tag. An empty value reads nothing and gives 0.
  if (!stream.Read(slot, head) || !stream.Skip(length - head)) {
    Tovo::Utils::WriteLog("ReadIntegerData() - read error (0) ");
    return false;
  }
  // The low byte comes first: bytes 00 02 give 512.
  value = static_cast<uint16_t>(slot[0] | (slot[1] << 8));
  return true;
}

// Stores the elements the loader knows. The return value tells whether reading worked, and handled
// tells whether the tag was known; for an unknown tag no byte is consumed, so ReadElementValue can
// still treat it as pixel data or skip it.
bool DicomLoader::ReadTagTableElement(DicomStream& stream, uint32_t tag, uint32_t length, bool& handled)
{
  handled = true;
  const auto text = [&](std::string& field) { return ReadStringData(stream, length, field); };
  // Keeps the first nonzero value, so a repeated element, for instance inside a sequence, does not
  // change an image size already set. Its bytes are consumed all the same. Text elements differ:
  // there the last one read wins.
  const auto firstNonZero = [&](uint16_t& field) {
    uint16_t value = 0;
    if (!ReadIntegerData(stream, length, value)) {
      return false;
    }
    if (field == 0) {
      field = value;
    }
    return true;
  };
  switch (tag) {
  case Tag(0x0002, 0x0010): return ReadTransferSyntax(stream, length);
  case Tag(0x0008, 0x0020): return text(m_strStudyDate);
  // The date and the combined date and time share one field, and the one read later stays. Both
  // start with YYYYMMDD, the part GetPrintCaption uses.
  case Tag(0x0008, 0x0022):
  case Tag(0x0008, 0x002A): return text(m_strAcquisitionDate);
  case Tag(0x0008, 0x0030): return text(m_strStudyTime);
  case Tag(0x0008, 0x1090): return text(m_strModelName);
  case Tag(0x0010, 0x0010): return text(m_strPatientName);
  case Tag(0x0010, 0x0030): return text(m_strPatientBirthDate);
  case Tag(0x0018, 0x0050): return ReadNumberData(stream, length, m_fSliceThickness);
  case Tag(0x0018, 0x0060): return text(m_strKVP);
  case Tag(0x0018, 0x0088): return ReadNumberData(stream, length, m_fSpacingBetweenSlices);
  case Tag(0x0018, 0x1150): return text(m_strExposureTime);
  case Tag(0x0018, 0x1151): return text(m_strTubeCurrent);
  case Tag(0x0018, 0x115E): return text(m_strDoseAreaProduct);
  case Tag(0x0020, 0x000E): return text(m_strSeriesInstanceUID);
  case Tag(0x0020, 0x0013): {
    std::string value;
    if (!text(value)) {
      return false;
    }
    m_nInstanceNumber = ToInteger(value);
    return true;
  }
  case Tag(0x0020, 0x0020): return text(m_strPatientOrientation);
  case Tag(0x0020, 0x0032): return ReadImagePosition(stream, length);
  case Tag(0x0020, 0x0037): return ReadImageOrientation(stream, length);
  case Tag(0x0028, 0x0002): return firstNonZero(m_nSamplesPerPixel);
  case Tag(0x0028, 0x0008): {
    std::string value;
    if (!text(value)) {
      return false;
    }
    // Truncated to an integer; a value outside the 16-bit field is no usable frame count.
    const double frames = ToNumber(value);
    // With a count of 0, native data are read as a single frame, while ReadEncapsulatedFrames
    // refuses the value, whether or not an item decodes.
    m_nNumberOfFrames = frames >= 0.0 && frames <= 65535.0 ? static_cast<uint16_t>(frames) : 0;
    return true;
  }
  case Tag(0x0028, 0x0010): return firstNonZero(m_nRows);
  case Tag(0x0028, 0x0011): return firstNonZero(m_nColumns);
  case Tag(0x0028, 0x0030): return ReadPixelSpacing(stream, length);
  case Tag(0x0028, 0x0100): return firstNonZero(m_nBitsAllocated);
  case Tag(0x0028, 0x0101): return firstNonZero(m_nBitsStored);
  case Tag(0x0028, 0x0102): return firstNonZero(m_nHighBit);
  case Tag(0x0028, 0x0103): return firstNonZero(m_nPixelRepresentation);
  case Tag(0x0028, 0x1052): return ReadNumberData(stream, length, m_fRescaleIntercept);
  case Tag(0x0028, 0x1053): return ReadNumberData(stream, length, m_fRescaleSlope);
  default:
    handled = false;
    return true;
  }
}

// Splits a value at its backslashes and keeps empty parts, so n separators give n + 1 parts: "1\"
// gives "1" and "". An empty value gives one empty part, so the callers can test the size and
// index below it.
bool DicomLoader::ReadDecimalStrings(DicomStream& stream, uint32_t length, std::vector<std::string>& parts)
{
  std::string value;
  if (!ReadStringData(stream, length, value)) {
    return false;
  }
  parts.clear();
  size_t start = 0;
  for (;;) {
    const size_t slash = value.find('\\', start);
    parts.push_back(value.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) {
      return true;
    }
    start = slash + 1;
  }
}

bool DicomLoader::ReadPixelSpacing(DicomStream& stream, uint32_t length)
{
  std::vector<std::string> parts;
  if (!ReadDecimalStrings(stream, length, parts)) {
    return false;
  }
  if (parts.size() < 2) {
    Tovo::Utils::WriteLog("ReadPixelSpacing() - not found '\\' character");
    return false;
  }
  // A lone separator at the end leaves the spacing as it was.
  if (parts.size() == 2 && parts[1].empty()) {
    return true;
  }
  // DICOM gives the distance between rows first and the distance between columns second.
  m_fPixelSpacing[0] = ToFloat(parts[0]);
  m_fPixelSpacing[1] = ToFloat(parts[1]);
  return true;
}

bool DicomLoader::ReadImagePosition(DicomStream& stream, uint32_t length)
{
  std::vector<std::string> parts;
  if (!ReadDecimalStrings(stream, length, parts)) {
    return false;
  }
  if (parts.size() < 3) {
    Tovo::Utils::WriteLog("ReadImagePosition() - not found '\\' character");
    return false;
  }
  // Positions are appended, not overwritten: when a file carries one for each frame inside
  // sequences that are walked, they end up here in file order.
  m_vecImagePositions.emplace_back(ToFloat(parts[0]), ToFloat(parts[1]), ToFloat(parts.back()));
  return true;
}

bool DicomLoader::ReadImageOrientation(DicomStream& stream, uint32_t length)
{
  std::vector<std::string> parts;
  if (!ReadDecimalStrings(stream, length, parts)) {
    return false;
  }
  // Anything but six values leaves the directions as they were.
  if (parts.size() != 6) {
    return true;
  }
  // The first three values are the direction of a row and the last three that of a column. They
  // are stored as read, without being normalised.
  m_RowDirection = Tovo::Math::Point(ToFloat(parts[0]), ToFloat(parts[1]), ToFloat(parts[2]));
  m_ColumnDirection = Tovo::Math::Point(ToFloat(parts[3]), ToFloat(parts[4]), ToFloat(parts[5]));
  return true;
}

// For an undefined length this recurses through GetNextTag and ReadElementValue. Elements inside
// such a sequence therefore reach the tag table and set the same members as those at the top
// level.
bool DicomLoader::ReadDataSequence(DicomStream& stream, uint32_t length, int depth)
{
  if (length != kUndefinedLength) {
    // Elements inside a sequence of defined length are not looked at: skip the value.
    if (!stream.Skip(length)) {
      Tovo::Utils::WriteLog("ReadDataSequence - read error (4)");
      return false;
    }
    return true;
  }
  // The top level passes depth 0, so depths 0 to 31 are read, which makes 32 nested levels.
  if (depth >= kMaxSequenceDepth) {
    Tovo::Utils::WriteLog("ReadDataSequence() - sequences nested too deep (%d)", depth);
    return false;
  }
  uint8_t head[4];
  for (int i = 0; i < 4; ++i) {
    if (!stream.Read(&head[i], 1)) {
      Tovo::Utils::WriteLog("ReadDataSequence() - read error (%d) ", i);
      return false;
    }
  }
  uint32_t itemLength = 0;
  // The bytes FE FF DD E0 are the delimiter (FFFE,E0DD) in little-endian order. Found in place of
  // a first item it means an empty sequence, and just its length is left to read.
  if (head[0] == 0xFE && head[1] == 0xFF && head[2] == 0xDD && head[3] == 0xE0) {
    if (!stream.ReadU32(itemLength)) {
      Tovo::Utils::WriteLog("ReadDataSequence() - read end of sequence length error");
      return false;
    }
    return true;
  }
  if (!(head[0] == 0xFE && head[1] == 0xFF && head[2] == 0x00 && head[3] == 0xE0)) {
    Tovo::Utils::WriteLog("ReadDataSequence() - read end item length error FFFE,E000 not found");
    return false;
  }
  if (!stream.ReadU32(itemLength)) {
    Tovo::Utils::WriteLog("ReadDataSequence() - read item length error");
    return false;
  }
  // Starts as true because the first item's tag and length have already been consumed above; later
  // item tags are met by GetNextTag.
  bool inSequence = true;
  while (inSequence) {
    if (!GetNextTag(stream, inSequence, depth + 1)) {
      return false;
    }
  }
  // This is the length of the sequence delimiter, which GetNextTag leaves unread. Its value is not
  // checked.
  if (!stream.ReadU32(itemLength)) {
    Tovo::Utils::WriteLog("ReadDataSequence() - read end item length error");
    return false;
  }
  return true;
}

// Moves past a value without storing it. For an undefined length it goes from item to item by
// their lengths and does not look inside, so the items themselves need defined lengths.
bool DicomLoader::ReadInsignificantData(DicomStream& stream, uint32_t length)
{
  if (length != kUndefinedLength) {
    if (!stream.Skip(length)) {
      Tovo::Utils::WriteLog("ReadInsignificantData() - read error (3) ");
      return false;
    }
    return true;
  }
  for (;;) {
    uint16_t group = 0, element = 0;
    uint32_t itemLength = 0;
    if (!stream.ReadU16(group)) {
      Tovo::Utils::WriteLog("ReadInsignificantData() - read error (0) ");
      return false;
    }
    if (!stream.ReadU16(element)) {
      Tovo::Utils::WriteLog("ReadInsignificantData() - read error (1) ");
      return false;
    }
    if (!stream.ReadU32(itemLength)) {
      Tovo::Utils::WriteLog("ReadInsignificantData() - read error (2) ");
      return false;
    }
    // Tested after the length has been read, so that all eight bytes of the delimiter are consumed
    // before the next element starts.
    if (group == 0xFFFE && element == 0xE0DD) {
      return true;
    }
    if (!stream.Skip(itemLength)) {
      Tovo::Utils::WriteLog("ReadInsignificantData() - read error (3) ");
      return false;
    }
  }
}

bool DicomLoader::ReadTransferSyntax(DicomStream& stream, uint32_t length)
{
  std::string uid;
  if (!ReadStringData(stream, length, uid)) {
    return false;
  }
  // Set for an unknown UID too. From here on elements outside the meta group follow the byte order
  // kind instead of being recognised one by one.
  m_bTransferSyntaxRead = true;
  if (uid == "1.2.840.10008.1.2") {
    m_nByteOrderKind = DicomImplicitLittleEndian;
    m_nPixelEncoding = DicomPixelNative;
  } else if (uid == "1.2.840.10008.1.2.1") {
    m_nByteOrderKind = DicomExplicitLittleEndian;
    m_nPixelEncoding = DicomPixelNative;
  } else if (uid == "1.2.840.10008.1.2.2") {
    // Refused because the sample readers take words as little-endian; the false return ends the
    // load.
    m_nByteOrderKind = DicomExplicitBigEndian;
    m_nPixelEncoding = DicomPixelNative;
    Tovo::Utils::WriteLog("EXPLICIT_BIG_ENDIAN - found");
    return false;
  } else if (uid == "1.2.840.10008.1.2.4.50" || uid == "1.2.840.10008.1.2.4.51") {
    m_nByteOrderKind = DicomExplicitLittleEndian;
    m_nPixelEncoding = DicomPixelJPEG;
  } else if (uid == "1.2.840.10008.1.2.4.70") {
    // The byte order kind is not set here or for JPEG 2000: explicit little endian, which both
    // syntaxes use, is expected from Reset.
    m_nPixelEncoding = DicomPixelJPEGLossless;
  } else if (uid == "1.2.840.10008.1.2.4.90" || uid == "1.2.840.10008.1.2.4.91") {
    m_nPixelEncoding = DicomPixelJPEG2000;
  } else {
    Tovo::Utils::WriteLog("Not found endianism tag - set default endianism");
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Pixel data

bool DicomLoader::ReadPixelData(DicomStream& stream, uint32_t length)
{
  // Frames of an earlier pixel element must go, as the encapsulated readers compare the number of
  // frames with the header.
  m_vecFrames.clear();
  // The offset-binary shift needs the precision of the data as stored in the file; the native
  // reader rewrites the bits stored of 8-bit data.
  const int bitsStored = m_nBitsStored;
  bool ok = false;
  // Data with more than one sample per pixel can be read only in native form; compressed data must
  // be single-component.
  if (m_nSamplesPerPixel != 1 || m_nPixelEncoding == DicomPixelNative) {
    if (m_nPixelEncoding != DicomPixelNative) {
      Tovo::Utils::WriteLog("DicomLoader::ReadPixelData unsupported samples per pixel (%d) and dicom type",
                            m_nSamplesPerPixel);
      return false;
    }
    ok = ReadRawPixelData(stream, length);
  } else {
    // Compressed data need at least 9 stored bits. For plain JPEG the upper limit is left to
    // ReadJPEGPixelData, which chooses its decoder by the same number. The value must also have an
    // undefined length, since the frames are found by walking its items.
    const bool minBits = m_nPixelEncoding == DicomPixelJPEG ? m_nBitsStored >= 9
                                                            : m_nBitsStored >= 9 && m_nBitsStored <= 16;
    if (length != kUndefinedLength || !minBits) {
      Tovo::Utils::WriteLog("DicomLoader::ReadPixelData unsupported bits stored (%d) or length for dicom type (%d)",
                            m_nBitsStored, m_nPixelEncoding);
      return false;
    }
    if (m_nPixelEncoding == DicomPixelJPEGLossless) {
      ok = ReadJPEGLosslessFirstOrderReadDataAsSequence(stream, length);
    } else if (m_nPixelEncoding == DicomPixelJPEG) {
      ok = ReadJPEGPixelData(stream, length);
    } else {
      ok = ReadJPEG2KAsSequence(stream, length);
    }
  }
  if (ok) {
    // The readers deliver samples as stored, and the shift is applied here in one place for all
    // encodings. It works in place and must run exactly once, as a second run would undo it for
    // unsigned data.
    for (DicomFrame& frame : m_vecFrames) {
      ToOffsetBinary(frame.pSamples.get(), frame.nSampleCount, bitsStored, m_nPixelRepresentation == 1);
    }
  }
  return ok;
}

// Tells whether the file's words can go straight into a buffer of rows x columns samples. The
// length must match exactly: a 512 x 512 image needs 524288 bytes, and a padded value does not
// qualify.
bool DicomLoader::IsPlainNativeFrame() const
{
  // The conditions under which ReadRawPixelData keeps the words as read in one frame whose
  // sample count is the image size.
  return m_nPixelDataOffset != 0 && m_nPixelEncoding == DicomPixelNative && m_nSamplesPerPixel == 1 &&
         m_nBitsStored > 8 && m_nBitsStored <= 16 && m_nNumberOfFrames < 2 &&
         m_nPixelDataLength == static_cast<uint64_t>(m_nRows) * m_nColumns * 2;
}

// Fetches the pixels after a header-only load without touching the stored frames. The path must be
// that of the file just loaded, and out must have room for rows x columns samples. After a failed
// read the buffer may be partly filled.
bool DicomLoader::ReadNativeFrame(const std::wstring& path, uint16_t* out) const
{
  if (!IsPlainNativeFrame()) {
    return false;
  }
  const QByteArray name = QFile::encodeName(QString::fromStdWString(path));
  std::ifstream file(name.constData(), std::ios::binary);
  if (!file.is_open()) {
    Tovo::Utils::WriteLog("Can not open file '%s' for reading", name.constData());
    return false;
  }
  file.seekg(static_cast<std::streamoff>(m_nPixelDataOffset), std::ios::beg);
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the samples are read as little-endian words");
  file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(m_nPixelDataLength));
  // A header-only load accepts a file cut inside its pixel data; the missing bytes show up here.
  if (!file || static_cast<uint64_t>(file.gcount()) != m_nPixelDataLength) {
    Tovo::Utils::WriteLog("DicomLoader::ReadNativeFrame read error (0)");
    return false;
  }
  ToOffsetBinary(out, m_nPixelDataLength / 2, m_nBitsStored, m_nPixelRepresentation == 1);
  return true;
}

void DicomLoader::ToOffsetBinary(uint16_t* s, uint32_t count, int bitsStored, bool isSigned)
{
  // Stored = (sample + 32768) mod 65536. Signed data narrower than 16 bits are sign-extended from
  // their top stored bit first. Unsigned samples take the same shift: a value of 32768 or more
  // wraps below 32768 and keeps its bits, and the series loader, which knows the pixel
  // representation, takes it back as the unsigned value it was.
  const int bits = bitsStored >= 1 && bitsStored < 16 ? bitsStored : 16;
  // Shifting an unsigned 1 keeps the full width defined: for 16 bits, 65536 - 1 gives the mask
  // 0xFFFF.
  const uint16_t mask = static_cast<uint16_t>((1u << bits) - 1);
  const uint16_t sign = static_cast<uint16_t>(1u << (bits - 1));
  // For 12 stored bits the sign bit is 2048 and the bias 30720. A raw 0xFFF, which is -1, becomes
  // 4095 ^ 2048 = 2047, plus 30720 is 32767, one below the middle. Raw 0 becomes 32768. For 16
  // bits the bias is 0.
  const uint16_t bias = static_cast<uint16_t>(32768 - sign);
  if (isSigned) {
    // (raw ^ sign) - sign sign-extends; adding 32768 makes it offset binary. A signed result
    // always lies in 0..65535, so 16-bit wrapping arithmetic gives it exactly (and vectorizes).
    for (uint32_t i = 0; i < count; ++i) {
      s[i] = static_cast<uint16_t>(((s[i] & mask) ^ sign) + bias);
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      // Flipping the top bit equals adding 32768 modulo 65536: 5 becomes 32773 and 40000 becomes
      // 7232.
      s[i] = static_cast<uint16_t>(s[i] ^ 0x8000u);
    }
  }
}

// Reads uncompressed samples, as bytes up to 8 stored bits and as words up to 16, and widens bytes
// to 16 bits so that later steps see one format. Colour is accepted only as bytes.
bool DicomLoader::ReadRawPixelData(DicomStream& stream, uint32_t length)
{
  const bool bytes = m_nBitsStored <= 8;
  if (m_nSamplesPerPixel != 1 && m_nSamplesPerPixel != 3) {
    Tovo::Utils::WriteLog("ReadRawPixelData - unsupported SamplesPerPixel (%d)", m_nSamplesPerPixel);
    return false;
  }
  if (!bytes && (m_nSamplesPerPixel == 3 || m_nBitsStored > 16)) {
    Tovo::Utils::WriteLog("ReadRawPixelData - unsupported bit stored (%d) for SamplesPerPixel (%d)",
                          m_nBitsStored, m_nSamplesPerPixel);
    return false;
  }
  if (length > stream.BytesLeft()) {
    Tovo::Utils::WriteLog(bytes ? "ReadRawPixelData - read error (0)" : "ReadRawPixelData - read error (1)");
    return false;
  }
  // The value must hold every frame the header claims: fewer bytes would give frames of the
  // wrong size or none at all, which are no image.
  const uint64_t claimed = uint64_t(m_nRows) * m_nColumns * std::max<uint16_t>(m_nNumberOfFrames, 1) *
                           (bytes ? m_nSamplesPerPixel : 2);
  // A longer value is accepted. Two 512 x 512 frames of words claim 1048576 bytes; the product is
  // formed in 64 bits because the 16-bit factors together can exceed 32.
  if (length < claimed) {
    Tovo::Utils::WriteLog("ReadRawPixelData - the value holds %u of the %llu bytes the header claims", length,
                          static_cast<unsigned long long>(claimed));
    return false;
  }
  std::unique_ptr<uint16_t[]> samples;
  uint32_t count = 0;
  if (bytes) {
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[length]);
    if (!raw) {
      Tovo::Utils::WriteLog("ReadRawPixelData - memory error (0)");
      return false;
    }
    if (!stream.Read(raw.get(), length)) {
      Tovo::Utils::WriteLog("ReadRawPixelData - read error (0)");
      return false;
    }
    // Grey-scale only: of interleaved colour samples the first component is kept.
    count = length / m_nSamplesPerPixel;
    samples.reset(new (std::nothrow) uint16_t[count]);
    if (!samples) {
      Tovo::Utils::WriteLog("ReadRawPixelData - memory error (1)");
      return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
      // The index steps over whole pixels: with three samples per pixel, pixel 2 is taken from
      // byte 6.
      samples[i] = raw[static_cast<size_t>(i) * m_nSamplesPerPixel];
    }
    m_nBitsStored = 16;
  } else {
    count = length / 2;
    samples.reset(new (std::nothrow) uint16_t[count]);
    if (!samples) {
      Tovo::Utils::WriteLog("ReadRawPixelData - memory error (2)");
      return false;
    }
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the samples are read as little-endian words");
    // An odd length holds a last half sample, which is read past and dropped.
    if (!stream.Read(samples.get(), static_cast<uint64_t>(count) * 2) || !stream.Skip(length % 2)) {
      Tovo::Utils::WriteLog("ReadRawPixelData - read error (1)");
      return false;
    }
  }
  // A single frame takes over the buffer without a copy. Several frames are copied out of it, so
  // for a moment both the buffer and the frames are in memory.
  if (m_nNumberOfFrames < 2) {
    DicomFrame frame;
    frame.pSamples = std::move(samples);
    frame.nSampleCount = count;
    m_vecFrames.push_back(std::move(frame));
    return true;
  }
  return DivideBufferOnFrames(samples.get(), count);
}

bool DicomLoader::DivideBufferOnFrames(const uint16_t* samples, uint32_t count)
{
  // Called for two or more frames, so the divisor is not 0. Samples left over by the division are
  // dropped: 10 samples in 3 frames give 3 each.
  const uint32_t per = count / m_nNumberOfFrames;
  for (uint32_t i = 0; i < m_nNumberOfFrames; ++i) {
    if (!AppendFrame(samples + static_cast<size_t>(i) * per, per, "DivideBufferOnFrames - memory error")) {
      return false;
    }
  }
  return true;
}

// Gives the new frame its own copy, so the caller may release the source afterwards. The error
// text comes from the caller, so that the log names the step that ran out of memory.
bool DicomLoader::AppendFrame(const uint16_t* samples, uint32_t count, const char* error)
{
  DicomFrame frame;
  frame.pSamples.reset(new (std::nothrow) uint16_t[count]);
  if (!frame.pSamples) {
    Tovo::Utils::WriteLog("%s", error);
    return false;
  }
  std::copy(samples, samples + count, frame.pSamples.get());
  frame.nSampleCount = count;
  m_vecFrames.push_back(std::move(frame));
  return true;
}

// Chooses the decoder by the stored bits: 12 goes to DecodeJPEG, the other widths up to 16 go to
// the lossless decoder. ReadPixelData has already refused fewer than 9.
bool DicomLoader::ReadJPEGPixelData(DicomStream& stream, uint32_t length)
{
  if (m_nBitsStored == 12) {
    return ReadJPEGExtendedReadDataAsSequence(stream, length);
  }
  if (m_nBitsStored <= 16) {
    return ReadJPEGLosslessFirstOrderReadDataAsSequence(stream, length);
  }
  Tovo::Utils::WriteLog("DicomLoader::ReadPixelData unsupported bits stored (%d) or length for dicom type (%d)",
                        m_nBitsStored, m_nPixelEncoding);
  return false;
}

bool DicomLoader::ReadJPEGExtendedReadDataAsSequence(DicomStream& stream, uint32_t)
{
  return ReadEncapsulatedFrames(stream, "ReadJPEGExtendedReadDataAsSequence", &DicomLoader::DecodeImageItem<&DecodeJPEG>,
                                false);
}

bool DicomLoader::ReadJPEGLosslessFirstOrderReadDataAsSequence(DicomStream& stream, uint32_t)
{
  return ReadEncapsulatedFrames(stream, "ReadJPEGLosslessFirstOrderReadDataAsSequence",
                                &DicomLoader::DecodeLosslessItem, true);
}

bool DicomLoader::ReadJPEG2KAsSequence(DicomStream& stream, uint32_t)
{
  return ReadEncapsulatedFrames(stream, "ReadJPEG2KAsSequence", &DicomLoader::DecodeJPEG2000Item, true);
}

// Shared walk over the items of encapsulated pixel data. The decoder appends a frame itself; it
// returns true for an item that does not decode and false just for a failure that must stop the
// load, such as lack of memory.
bool DicomLoader::ReadEncapsulatedFrames(DicomStream& stream, const char* method, ItemDecoder decoder, bool itemsOnly)
{
  // Every (FFFE,E000) item is one complete compressed frame; items that do not decode (the
  // offset table, fragments of a frame split over several items) give no frame. Every other
  // element has a length to pass over, except with itemsOnly: there the walk goes on with the
  // next four bytes after any tag but the item and the delimiter, and the delimiter's length,
  // read after the frames are counted, must be 0.
  for (;;) {
    uint16_t group = 0, element = 0;
    if (!stream.ReadU16(group)) {
      Tovo::Utils::WriteLog("%s() - read error (0) ", method);
      return false;
    }
    if (!stream.ReadU16(element)) {
      Tovo::Utils::WriteLog("%s() - read error (1) ", method);
      return false;
    }
    const bool item = group == 0xFFFE && element == 0xE000;
    const bool end = group == 0xFFFE && element == 0xE0DD;
    if (itemsOnly && end) {
      break;
    }
    if (itemsOnly && !item) {
      continue;
    }
    uint32_t itemLength = 0;
    if (!stream.ReadU32(itemLength)) {
      Tovo::Utils::WriteLog("%s() - read error (2) ", method);
      return false;
    }
    if (end) {
      break;
    }
    if (itemLength > stream.BytesLeft()) {
      Tovo::Utils::WriteLog("%s() - read error (3)", method);
      return false;
    }
    if (!item) {
      stream.Skip(itemLength);
      continue;
    }
    // An empty item, such as an empty offset table, still gets one byte, so the decoder is handed
    // a valid pointer with size 0.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[itemLength ? itemLength : 1]);
    if (!data) {
      Tovo::Utils::WriteLog("%s() - memory error (0)", method);
      return false;
    }
    if (!stream.Read(data.get(), itemLength)) {
      Tovo::Utils::WriteLog("%s() - read error (3)", method);
      return false;
    }
    if (!(this->*decoder)(data.get(), itemLength)) {
      return false;
    }
  }
  // Items that failed to decode come to light here: with 3 frames in the header and 2 decoded, the
  // whole value is refused rather than leaving a gap in the frame order.
  if (m_vecFrames.size() != m_nNumberOfFrames) {
    Tovo::Utils::WriteLog("%s() - number of frames are not valid! ", method);
    return false;
  }
  if (itemsOnly) {
    uint32_t endLength = 0;
    if (!stream.ReadU32(endLength)) {
      Tovo::Utils::WriteLog("%s() - read error (4) ", method);
      return false;
    }
    if (endLength != 0) {
      Tovo::Utils::WriteLog("%s() - not valid end of sequence", method);
      return false;
    }
  }
  // Reached with no frames when the header count is 0, as the comparison above then holds.
  if (m_vecFrames.empty()) {
    Tovo::Utils::WriteLog("%s() - can`t decode any jpeg", method);
    return false;
  }
  return true;
}

// The decode function is a template argument, so that functions of the same signature, DecodeJPEG
// and DecodeJPEG2000, each yield a member function that fits ItemDecoder. A null result adds no
// frame and is not an error here.
template <DicomLoader::FrameDecoder decode>
bool DicomLoader::DecodeImageItem(const uint8_t* data, uint32_t size)
{
  uint32_t width = 0, height = 0;
  // No frame larger than a layer of the volume can hold is decoded.
  const uint64_t maxSamples = std::min<uint64_t>(static_cast<uint64_t>(m_nRows) * m_nColumns, Layer::MaxSampleCount);
  std::unique_ptr<uint16_t[]> samples = decode(data, size, width, height, maxSamples);
  if (samples) {
    DicomFrame frame;
    frame.pSamples = std::move(samples);
    // Rows and columns are 16-bit, so the limit handed to the decoder is at most 65535 x 65535. A
    // frame within that limit has a sample count that fits into 32 bits.
    frame.nSampleCount = width * height;
    m_vecFrames.push_back(std::move(frame));
  }
  return true;
}

bool DicomLoader::DecodeJPEG2000Item(const uint8_t* data, uint32_t size)
{
  // The codestream must declare the frame the DICOM header does before OpenJPEG reads it; an
  // item that does not gives no frame, as any item that does not decode.
  JPEG2000Header header;
  const uint32_t samplesPerPixel = m_nSamplesPerPixel == 0 ? 1 : m_nSamplesPerPixel;
  if (!ReadJPEG2000Header(data, size, header) || header.width != m_nColumns || header.height != m_nRows ||
      header.components != samplesPerPixel) {
    // True lets the walk go on; the frame count check at its end decides whether the missing frame
    // matters.
    return true;
  }
  return DecodeImageItem<&DecodeJPEG2000>(data, size);
}

bool DicomLoader::DecodeLosslessItem(const uint8_t* data, uint32_t size)
{
  LosslessJPEGDecoder decoder;
  decoder.SetInput(data, size);
  if (!decoder.Decode()) {
    return true;
  }
  const std::vector<uint16_t>& output = decoder.GetOutput();
  // The samples belong to the local decoder and vanish with it, so they are copied into the frame.
  return AppendFrame(output.data(), static_cast<uint32_t>(output.size()),
                     "ReadJPEGLosslessFirstOrderReadDataAsSequence() - memory error(2)");
}

// Undoes two layers in one pass. The outer one is run-length: 0xA5, a count and a byte stand for
// count + 1 copies of that byte. The inner one turns the resulting bytes into samples, as signed
// differences or as absolute values after 0x5A. From 0, the bytes A5 03 01 give four differences
// of +1 and so the samples 1, 2, 3, 4.
bool DicomLoader::ReadRLECompressedPixelData(DicomStream& stream, uint32_t length)
{
  m_vecFrames.clear();
  if (length > stream.BytesLeft()) {
    Tovo::Utils::WriteLog("DicomLoader::ReadRLECompressedPixelData - read error (0)");
    return false;
  }
  std::unique_ptr<uint8_t[]> value(new (std::nothrow) uint8_t[length ? length : 1]);
  if (!value) {
    Tovo::Utils::WriteLog("DicomLoader::ReadRLECompressedPixelData - memory error (0) size: %u", length);
    return false;
  }
  if (!stream.Read(value.get(), length)) {
    Tovo::Utils::WriteLog("DicomLoader::ReadRLECompressedPixelData - read error (0)");
    return false;
  }
  const uint32_t expected = static_cast<uint32_t>(m_nRows) * m_nColumns;
  // One sample more than expected is allowed (an odd count loses its last sample); decoding
  // stops once the count is past that, since the frame is wrong whatever follows.
  const uint64_t capacity = static_cast<uint64_t>(expected) + 1;
  std::unique_ptr<uint16_t[]> samples(new (std::nothrow) uint16_t[capacity]);
  if (!samples) {
    Tovo::Utils::WriteLog("DicomLoader::ReadRLECompressedPixelData - memory error (1) size: %u", expected);
    return false;
  }
  uint64_t count = 0;
  uint16_t running = 0;
  int pending = 0; // bytes still expected of an absolute value (0x5A low high)
  uint8_t low = 0;
  bool truncated = false;
  // Takes one byte of the inner layer and keeps its state between calls. The pending tests come
  // first, so that a 0x5A within an absolute value counts as data. The bytes 5A 10 27 give 0x2710,
  // or 10000, and a following FF is -1 and gives 9999.
  const auto delta = [&](uint8_t b) {
    if (pending == 2) {
      low = b;
      pending = 1;
      return;
    }
    if (pending == 1) {
      running = static_cast<uint16_t>(low | (b << 8));
      pending = 0;
    } else if (b == 0x5A) {
      pending = 2;
      return;
    } else {
      running = static_cast<uint16_t>(running + static_cast<int8_t>(b));
    }
    // Samples past the buffer are counted but not stored; the count is what shows the frame to be
    // too long.
    if (count < capacity) {
      samples[count] = running;
    }
    ++count;
  };
  for (uint32_t i = 0; i < length && count <= capacity; ++i) {
    if (value[i] != 0xA5) {
      delta(value[i]);
      continue;
    }
    // A marker needs three bytes, itself included. Testing here keeps the two reads below inside
    // the value.
    if (length - i < 3) {
      truncated = true;
      break;
    }
    // The count byte holds one less than the number of copies, so 0 to 255 stand for 1 to 256.
    const int copies = value[i + 1] + 1;
    const uint8_t v = value[i + 2];
    // The copies go straight to the inner layer: a repeated 0xA5 is a difference of -91 there and
    // not a new marker, and a run may supply bytes of an absolute value.
    for (int k = 0; k < copies && count <= capacity; ++k) {
      delta(v);
    }
    // Together with the loop's own step this moves past the three bytes of the marker.
    i += 2;
  }
  // A nonzero pending means that the data ended in the middle of an absolute value.
  if (truncated || pending != 0) {
    Tovo::Utils::WriteLog("DicomLoader::ReadRLECompressedPixelData - truncated marker");
    return false;
  }
  // With 4 samples expected, 5 decoded ones are cut to 4 and accepted, while a sixth ends the loop
  // and the frame is refused.
  if (count % 2 != 0) {
    --count;
  }
  if (count != expected) {
    Tovo::Utils::WriteLog("DicomLoader::ReadRLECompressedPixelData wrong data size. Should be %d and it is %d",
                          static_cast<int>(expected), static_cast<int>(std::min<uint64_t>(count, INT_MAX)));
    return false;
  }
  // This element does not pass through ReadPixelData, so the shift to offset binary is made here,
  // with the same wrap at 65536.
  for (uint32_t i = 0; i < expected; ++i) {
    samples[i] = static_cast<uint16_t>(samples[i] + 32768);
  }
  DicomFrame frame;
  frame.pSamples = std::move(samples);
  frame.nSampleCount = expected;
  m_vecFrames.push_back(std::move(frame));
  return true;
}

} // namespace Tovo::Layers
