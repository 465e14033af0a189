/*
 * Checks DicomLoader on two kinds of input: files of the shared corpus, which come with raw
 * references, and byte streams put together here from single elements. DicomBytes writes the
 * elements and Codestream the JPEG 2000 headers, Load passes the bytes to LoadStream, and
 * AllSamples joins the decoded frames for comparison. Samples are expected in the loader's offset
 * form, which OffsetBinary computes from stored values. Many refusals are checked by their log
 * lines, so the LogCapture has to be made before the load it watches. Corpus tests stop at once
 * when the corpus could not be built.
 */
#include "tests/layers/DicomCorpus.h"
#include "tovo/layers/DecodeJPEG2000.h"
#include "tovo/layers/DicomLoader.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using Tovo::Layers::DicomLoader;
using Tovo::Test::DicomCorpus;
using Tovo::Test::DicomCorpusCase;
using Tovo::Test::LogCapture;

namespace {

// Stored value of a raw sample: signed data sign-extended from its bits stored, then
// (value + 32768) mod 65536; unsigned values of 32768 and more wrap the same way.
uint16_t OffsetBinary(uint16_t raw, int bits, bool isSigned)
{
  int32_t value = raw;
  if (isSigned) {
    const int b = bits < 16 ? bits : 16;
    // With 12 bits stored, 0x0800 is masked to 2048, has its sign bit set and becomes 2048 - 4096
    // = -2048, which ends as 30720. Bits above the stored ones are masked away first because a
    // file need not sign-extend them.
    value = raw & ((1 << b) - 1);
    if (value & (1 << (b - 1))) {
      value -= 1 << b;
    }
  }
  return static_cast<uint16_t>((value + 32768) & 0xFFFF);
}

// Joins the frames in order. The borders between them are lost, so tests that care about the split
// check the frame count apart.
std::vector<uint16_t> AllSamples(const DicomLoader& loader)
{
  std::vector<uint16_t> all;
  for (const auto& frame : loader.m_vecFrames) {
    all.insert(all.end(), frame.pSamples.get(), frame.pSamples.get() + frame.nSampleCount);
  }
  return all;
}

// A macro, because ASSERT_NE has to return from the test itself and the pointer has to be declared
// in the test's own scope.
#define REQUIRE_CORPUS(corpus)                                                                   \
  const DicomCorpus* corpus = DicomCorpus::Get();                                                \
  ASSERT_NE(corpus, nullptr) << "the corpus tools (dcmtk, gdcm, openjpeg, pydicom) failed"

// Little-endian DICOM bytes for hand-made element streams.
class DicomBytes {
public:
  DicomBytes& Raw(std::initializer_list<int> bytes)
  {
    for (int b : bytes) {
      m_str.push_back(static_cast<char>(b));
    }
    return *this;
  }
  DicomBytes& U16(uint32_t v) { return Raw({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
  DicomBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  DicomBytes& Text(const std::string& s)
  {
    m_str += s;
    return *this;
  }
  /// Explicit VR element with a 16-bit length.
  DicomBytes& Short(uint16_t g, uint16_t e, const char* vr, const std::string& value, int length = -1)
  {
    // Without a length the value's own size is written; a given one may disagree with the value,
    // which makes odd or truncated elements. Nothing is padded to an even size.
    U16(g).U16(e).Text(std::string(vr, 2)).U16(length < 0 ? uint32_t(value.size()) : uint32_t(length));
    return Text(value);
  }
  /// Explicit VR element with two reserved bytes and a 32-bit length.
  DicomBytes& Long(uint16_t g, uint16_t e, const char* vr, const std::string& value, uint32_t length)
  {
    // The length is taken from the caller and not from the value, so an element can claim far more
    // than it holds.
    return U16(g).U16(e).Text(std::string(vr, 2)).U16(0).U32(length).Text(value);
  }
  DicomBytes& Us(uint16_t g, uint16_t e, uint16_t v)
  {
    // Built from two chars so that a zero byte stays in: 64 gives 0x40 0x00, which a C string
    // would cut after the first byte.
    return Short(g, e, "US", std::string{char(v & 0xFF), char(v >> 8)});
  }
  /// A 64 x 64 header (rows, columns, one sample per pixel, 16 bits) without pixel data.
  DicomBytes& Geometry(uint16_t rows = 64, uint16_t columns = 64)
  {
    return Us(0x0028, 0x0002, 1).Us(0x0028, 0x0010, rows).Us(0x0028, 0x0011, columns)
        .Us(0x0028, 0x0100, 16).Us(0x0028, 0x0101, 16);
  }
  const std::string& Str() const { return m_str; }

private:
  // The stream starts at the magic word with no preamble before it. Tests that need bare elements
  // cut these four bytes off with substr(4).
  std::string m_str = "DICM";
};

// A DICOM file of one JPEG 2000 frame that claims rows x columns.
std::string JPEG2000Dicom(uint16_t rows, uint16_t columns, const std::string& codestream)
{
  DicomBytes file;
  file.Short(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.4.90").Geometry(rows, columns);
  // The pixel data have undefined length: an empty first item as offset table, one item with the
  // codestream, then the sequence delimiter with length 0.
  file.U16(0x7FE0).U16(0x0010).Text("OB").U16(0).U32(0xFFFFFFFF);
  file.U16(0xFFFE).U16(0xE000).U32(0);
  file.U16(0xFFFE).U16(0xE000).U32(uint32_t(codestream.size())).Text(codestream);
  return file.U16(0xFFFE).U16(0xE0DD).U32(0).Str();
}

// A JPEG 2000 codestream of one 16-bit component whose headers declare the given image and
// tile sizes, followed by one empty tile: enough for OpenJPEG to read the header and start.
std::string Codestream(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileHeight)
{
  std::string s;
  // The codestream is big-endian, the reverse of DicomBytes: these helpers write the high byte
  // first.
  const auto u8 = [&s](uint32_t v) { s.push_back(static_cast<char>(v & 0xFF)); };
  const auto u16 = [&u8](uint32_t v) { u8(v >> 8); u8(v); };
  const auto u32 = [&u16](uint32_t v) { u16(v >> 16); u16(v & 0xFFFF); };
  u16(0xFF4F);                                         // SOC
  // The segment length counts itself: 2 + 2 + 32 + 2 bytes and 3 for the one component make 41, so
  // it must change if a component is added.
  u16(0xFF51); u16(41); u16(0);                        // SIZ
  u32(width); u32(height); u32(0); u32(0);
  u32(tileWidth); u32(tileHeight); u32(0); u32(0);
  u16(1); u8(15); u8(1); u8(1);
  u16(0xFF52); u16(12); u8(0); u8(0); u16(1); u8(0);   // COD: 5 levels, 64 x 64 blocks, reversible
  u8(5); u8(4); u8(4); u8(0); u8(1);
  u16(0xFF5C); u16(19); u8(0x40);                      // QCD: no quantisation, 16 subbands
  // Five levels give 3 x 5 + 1 = 16 subbands, one byte for each, which with the style byte and the
  // two length bytes makes the 19 above.
  for (int i = 0; i < 16; ++i) {
    u8(0x50);
  }
  // A tile-part length of 0 means the data run up to the end-of-codestream marker, so no size has
  // to be worked out.
  u16(0xFF90); u16(10); u16(0); u32(0); u8(0); u8(1);  // SOT, SOD, EOC
  u16(0xFF93);
  u16(0xFFD9);
  return s;
}

bool Load(DicomLoader& loader, const std::string& bytes, bool headerOnly = false)
{
  std::istringstream in(bytes);
  return loader.LoadStream(in, headerOnly);
}

} // namespace

TEST(DicomLoaderCorpus, DecodesSampleExactLikeDcmtkAndGdcm)
{
  REQUIRE_CORPUS(corpus);
  // Counts the files really checked, so a manifest with too few decodable cases fails instead of
  // passing with nothing tested.
  int decoded = 0;
  for (const DicomCorpusCase& c : corpus->Cases()) {
    if (!c.decode) {
      continue;
    }
    SCOPED_TRACE(c.file.toStdString());
    DicomLoader loader;
    ASSERT_TRUE(loader.LoadFile(corpus->Path(c.file).toStdWString(), false));
    ASSERT_EQ(loader.m_vecFrames.size(), size_t(c.frames));
    for (const auto& frame : loader.m_vecFrames) {
      EXPECT_EQ(frame.nSampleCount, uint32_t(c.rows * c.columns));
    }
    EXPECT_EQ(loader.m_nRows, c.rows);
    EXPECT_EQ(loader.m_nColumns, c.columns);
    EXPECT_FLOAT_EQ(loader.m_fPixelSpacing[0], c.spacing[0]);
    EXPECT_FLOAT_EQ(loader.m_fPixelSpacing[1], c.spacing[1]);
    const std::vector<uint16_t> samples = AllSamples(loader);
    ASSERT_FALSE(c.references.isEmpty());
    // A file may have more than one reference, and the samples must equal each of them. References
    // hold stored values, so they go through OffsetBinary first.
    for (const QString& reference : c.references) {
      SCOPED_TRACE(reference.toStdString());
      std::vector<uint16_t> expected = corpus->ReadRaw(reference);
      for (uint16_t& s : expected) {
        s = OffsetBinary(s, c.bits, c.isSigned);
      }
      ASSERT_EQ(samples.size(), expected.size());
      EXPECT_TRUE(samples == expected);
    }
    ++decoded;
  }
  EXPECT_GE(decoded, 10);
}

// The encapsulated pixel data of a corpus file with its sequence changed: bytes put in after
// the first item of the pixel data (the Basic Offset Table), or the delimiter's length replaced.
std::string ChangedSequence(const QByteArray& file, const QByteArray& afterFirstItem, uint32_t delimiterLength)
{
  QByteArray bytes = file;
  const QByteArray pixelData("\xE0\x7F\x10\x00", 4), itemTag("\xFE\xFF\x00\xE0", 4);
  const QByteArray delimiter("\xFE\xFF\xDD\xE0", 4);
  // The search starts at the last pixel data tag, so item tags of sequences in the header are
  // passed over.
  const int first = bytes.indexOf(itemTag, bytes.lastIndexOf(pixelData));
  const int last = bytes.lastIndexOf(delimiter);
  if (first < 0 || last < first) {
    return {};
  }
  for (int i = 0; i < 4; ++i) {
    // Patched before the insertion below, which shifts the delimiter and would make its position
    // wrong.
    bytes[last + 4 + i] = char((delimiterLength >> (8 * i)) & 0xFF);
  }
  uint32_t tableLength = 0;
  for (int i = 3; i >= 0; --i) {
    tableLength = (tableLength << 8) | uint8_t(bytes[first + 4 + i]);
  }
  // Past the item's 4-byte tag, 4-byte length and table: with an empty table that is 8 bytes after
  // the tag starts.
  bytes.insert(first + 8 + int(tableLength), afterFirstItem);
  return bytes.toStdString();
}

// Between the items, the lossless and JPEG 2000 readers take any tag other than the item and
// the delimiter as four bytes to pass over (no length after it), and want the delimiter's
// length 0; the baseline and extended reader passes over every element by its length and does
// not look at the delimiter's.
TEST(DicomLoaderCorpus, EncapsulatedReadersWalkTheTagsBetweenTheItemsAsTheirSyntaxWants)
{
  REQUIRE_CORPUS(corpus);
  const QByteArray stray("\x12\x34\x56\x78", 4), otherTag("\xFE\xFF\x0D\xE0", 4);
  // A complete element: a 4-byte tag, a length of 4 and four value bytes, so a reader that goes by
  // lengths lands right behind it.
  const QByteArray element = QByteArray("\x08\x00\x00\x00\x04\x00\x00\x00", 8) + stray;
  const struct {
    const char* file;
    QByteArray between;
    uint32_t delimiterLength;
    bool loads;
    const char* line;
  } cases[] = {
    {"j2k_lossless.dcm", stray + otherTag, 0, true, nullptr},
    {"jpeg_sv1_16s.dcm", stray + otherTag, 0, true, nullptr},
    {"j2k_lossless.dcm", QByteArray(), 8, false, "ReadJPEG2KAsSequence() - not valid end of sequence"},
    {"jpeg_sv1_16s.dcm", QByteArray(), 8, false,
     "ReadJPEGLosslessFirstOrderReadDataAsSequence() - not valid end of sequence"},
    {"jpeg_ext12.dcm", element, 8, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " with " << c.between.size() << " bytes, delimiter length "
                                    << c.delimiterLength);
    const QByteArray original = corpus->ReadBytes(c.file);
    ASSERT_FALSE(original.isEmpty());
    // The unchanged file is decoded first as the reference, and before the log capture starts, so
    // that its lines are kept out.
    DicomLoader plain;
    ASSERT_TRUE(Load(plain, original.toStdString()));
    const std::string changed = ChangedSequence(original, c.between, c.delimiterLength);
    ASSERT_FALSE(changed.empty());
    LogCapture log;
    DicomLoader loader;
    EXPECT_EQ(Load(loader, changed), c.loads) << log.Lines().join('\n').toStdString();
    if (c.loads) {
      EXPECT_TRUE(AllSamples(loader) == AllSamples(plain)) << "the same frames";
    } else {
      EXPECT_TRUE(log.Lines().contains(QString::fromLatin1(c.line))) << log.Lines().join('\n').toStdString();
    }
  }
}

TEST(DicomLoaderCorpus, HeaderOnlyReadsTheHeaderAndSkipsPixelData)
{
  REQUIRE_CORPUS(corpus);
  for (const DicomCorpusCase& c : corpus->Cases()) {
    if (!c.decode) {
      continue;
    }
    SCOPED_TRACE(c.file.toStdString());
    DicomLoader loader;
    EXPECT_TRUE(loader.LoadFile(corpus->Path(c.file).toStdWString(), true));
    EXPECT_TRUE(loader.m_vecFrames.empty());
    EXPECT_EQ(loader.m_nRows, c.rows);
    EXPECT_EQ(loader.m_nNumberOfFrames, c.frames);
  }
}

TEST(DicomLoaderCorpus, RefusedSyntaxesLogTheirLines)
{
  REQUIRE_CORPUS(corpus);
  int refused = 0;
  for (const DicomCorpusCase& c : corpus->Cases()) {
    if (c.decode) {
      continue;
    }
    SCOPED_TRACE(c.file.toStdString());
    LogCapture log;
    DicomLoader loader;
    EXPECT_FALSE(loader.LoadFile(corpus->Path(c.file).toStdWString(), false));
    // The whole list is compared, so a line too many or in another order fails as well.
    EXPECT_EQ(log.Lines(), c.logs);
    ++refused;
  }
  EXPECT_GE(refused, 3);
}

TEST(DicomLoaderCorpus, TruncatedAndGarbledFilesFailWithoutCrashing)
{
  REQUIRE_CORPUS(corpus);
  // A fixed seed makes each run garble the same bytes, so a failure can be repeated.
  std::mt19937 random(7);
  for (const DicomCorpusCase& c : corpus->Cases()) {
    SCOPED_TRACE(c.file.toStdString());
    const QByteArray whole = corpus->ReadBytes(c.file);
    const std::string bytes(whole.constData(), size_t(whole.size()));
    // The step gives at most 60 cuts: a file of 6000 bytes is cut at 0, 101, 202 and on to 5959.
    // The whole file is never among them.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 60) {
      LogCapture log;
      DicomLoader loader;
      // A cut between two elements still parses to the end; no cut may yield a frame.
      if (Load(loader, bytes.substr(0, cut))) {
        EXPECT_TRUE(loader.m_vecFrames.empty()) << "cut at " << cut;
      }
      EXPECT_LE(log.Lines().size(), 2) << "cut at " << cut;
    }
    for (int round = 0; round < 40; ++round) {
      std::string garbled = bytes;
      for (int k = 0; k < 4; ++k) {
        garbled[random() % garbled.size()] = static_cast<char>(random());
      }
      DicomLoader loader;
      // The result is not checked, because a changed byte may leave the file valid; both modes
      // just have to return.
      Load(loader, garbled);
      Load(loader, garbled, true);
    }
  }
}

TEST(DicomLoaderHeader, ReadsTextsPositionsAndOrientation)
{
  REQUIRE_CORPUS(corpus);
  DicomLoader loader;
  ASSERT_TRUE(loader.LoadFile(corpus->Path("native16s.dcm").toStdWString(), true));
  EXPECT_EQ(loader.m_strPatientName, "Doe,Jane");
  EXPECT_EQ(loader.GetPatientLastName(), "Doe");
  EXPECT_EQ(loader.GetPatientFirstName(), "Jane");
  EXPECT_EQ(loader.GetSeriesInstanceUID(), "1.2.3.4.5.6");
  EXPECT_EQ(loader.m_nInstanceNumber, 1);
  ASSERT_EQ(loader.GetImagePositionCount(), 1u);
  EXPECT_FLOAT_EQ(loader.GetImagePositionX(0), 0.5f);
  EXPECT_FLOAT_EQ(loader.GetImagePositionY(0), -1.25f);
  EXPECT_FLOAT_EQ(loader.GetImagePositionZ(0), 11.0f);
  // One past the last position gives 0 instead of reading beyond the list.
  EXPECT_FLOAT_EQ(loader.GetImagePositionZ(1), 0.0f);
  EXPECT_TRUE(loader.m_RowDirection == Tovo::Math::Point(1, 0, 0));
  EXPECT_TRUE(loader.m_ColumnDirection == Tovo::Math::Point(0, 1, 0));
  EXPECT_EQ(loader.m_nPixelRepresentation, 1);
  EXPECT_EQ(loader.m_nByteOrderKind, Tovo::Layers::DicomExplicitLittleEndian);

  // Set by hand so that the caption depends on known texts. The date is turned round, the blank
  // after 90 is dropped, and the blank exposure time leaves just its spaces before ms. The %1 to
  // %3 marks stay for the caller to fill.
  loader.m_strAcquisitionDate = "20240131";
  loader.m_strKVP = "90 ";
  loader.m_strTubeCurrent = "8";
  loader.m_strExposureTime = "  ";
  // The caption names the patient in words, as the window title and the print wizards do.
  EXPECT_EQ(loader.GetPrintCaption(), "31/01/2024 - Doe Jane\n%1 (90kV 8mA   ms)\npage %2/%3\n");
  // Carets become blanks, and the trailing ones leave nothing behind.
  loader.m_strPatientName = "Phantom^Jaw^^";
  EXPECT_EQ(loader.GetPrintCaption(), "31/01/2024 - Phantom Jaw\n%1 (90kV 8mA   ms)\npage %2/%3\n");
}

TEST(DicomLoaderElements, HandMadeStreams)
{
  // These 25 characters have an odd length, and the first case adds a zero byte that its length
  // field does not count; the reader must take that byte too, or it would be left over as the
  // start of a broken tag.
  const std::string uid25 = "1.2.840.10008.5.1.4.1.1.7";
  struct Case {
    const char* name;
    std::string bytes;
    bool result;
    QStringList logs;
  };
  std::string nested = DicomBytes().Geometry().Str();
  for (int i = 0; i < 40; ++i) {
    nested += DicomBytes().Raw({}).Str().substr(4);
    DicomBytes level;
    // Opens a sequence and an item, both of undefined length, and closes neither. Forty levels go
    // past the limit of 32, so the depth is reported before the missing ends can matter.
    level.U16(0x0008).U16(0x1140).Text("SQ").U16(0).U32(0xFFFFFFFF).U16(0xFFFE).U16(0xE000).U32(0xFFFFFFFF);
    nested += level.Str().substr(4);
  }
  // Rows that begin with Geometry hold what the header needs, so their result turns on the one
  // element added. The row with only unknown elements leaves it out and fails without a log line,
  // so a refusal need not be logged.
  const std::vector<Case> cases = {
    {"odd UI length consumes one more byte",
     DicomBytes().Geometry().Short(0x0008, 0x0016, "UI", uid25 + '\0', 25).Str(), true, {}},
    {"AT element is skipped", DicomBytes().Geometry().Short(0x0028, 0x0009, "AT", "\x18\0\x63\x10").Str(), true, {}},
    {"newer long VR is skipped", DicomBytes().Geometry().Long(0x0008, 0x0119, "UC", "ab", 2).Str(), true, {}},
    {"unknown VR", DicomBytes().Geometry().Short(0x0008, 0x0060, "ZZ", "CT").Str(), false,
     {"GetNextTag() - undefined value representation "}},
    {"only unknown elements", DicomBytes().Short(0x0008, 0x0060, "CS", "CT").Str(), false, {}},
    {"spacing with a trailing backslash", DicomBytes().Geometry().Short(0x0028, 0x0030, "DS", "1.5\\").Str(), true, {}},
    {"spacing without backslash", DicomBytes().Geometry().Short(0x0028, 0x0030, "DS", "1.5 ").Str(), false,
     {"ReadPixelSpacing() - not found '\\' character"}},
    {"position with one backslash", DicomBytes().Geometry().Short(0x0020, 0x0032, "DS", "1\\2 ").Str(), false,
     {"ReadImagePosition() - not found '\\' character"}},
    {"text longer than the file", DicomBytes().Geometry().Short(0x0010, 0x0010, "PN", "Doe", 200).Str(), false,
     {"ReadStringData - read error (1)"}},
    {"skipped value longer than the file", DicomBytes().Geometry().Long(0x0009, 0x0010, "OB", "", 0xFFFFFFF0).Str(),
     false, {"ReadInsignificantData() - read error (3) "}},
    {"sequences nested too deep", nested, false, {"ReadDataSequence() - sequences nested too deep (32)"}},
    {"item tag outside a sequence", DicomBytes().Geometry().U16(0xFFFE).U16(0xE000).U32(0).Str(), false,
     {"GetNextTag() - something is wrong in sequence - invalid ID of tag"}},
    {"file ends inside an element", DicomBytes().Geometry().U16(0x0010).Str(), false, {"GetNextTag() - read error (1) "}},
    {"short file without DICM", std::string("\x08\0\x60\0CS\2\0CT", 10), false, {"ReadDicomFilePrefix() - read error (1) "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    DicomLoader loader;
    EXPECT_EQ(Load(loader, c.bytes), c.result);
    EXPECT_EQ(log.Lines(), c.logs);
  }
}

TEST(DicomLoaderElements, FirstNonZeroIntegersAndLongIntegerValues)
{
  DicomLoader loader;
  // Rows come twice and the first non-zero value, 64, stays. The high bit has three words, of
  // which the first, 0x000B, is used.
  const std::string bytes = DicomBytes().Geometry(64, 32).Us(0x0028, 0x0010, 128)
      .Short(0x0028, 0x0102, "US", std::string("\x0b\0\xff\xff\xff\xff", 6))
      .Short(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1").Str();
  ASSERT_TRUE(Load(loader, bytes));
  EXPECT_EQ(loader.m_nRows, 64);
  EXPECT_EQ(loader.m_nColumns, 32);
  EXPECT_EQ(loader.m_nHighBit, 11);
  // Five numbers are not a full orientation of six, so the direction stays zero while the load
  // succeeds.
  EXPECT_TRUE(loader.m_RowDirection == Tovo::Math::Point(0, 0, 0));
}

TEST(DicomLoaderElements, BareImplicitDataSetLoads)
{
  DicomBytes bytes;
  for (auto [element, value] : {std::pair{0x0010, 64}, std::pair{0x0011, 64}, std::pair{0x0002, 1}}) {
    bytes.U16(0x0028).U16(uint16_t(element)).U32(2).U16(uint16_t(value));
  }
  // The padding brings the data to 30 + 16 x 14 = 254 bytes. A DICOM file prefix takes 132 bytes,
  // and a stream that ends within it is refused, as the short file above is.
  for (int i = 0; i < 16; ++i) {
    bytes.U16(0x0009).U16(0x1000).U32(6).Text("padded");
  }
  DicomLoader loader;
  ASSERT_TRUE(Load(loader, bytes.Str().substr(4)));
  EXPECT_EQ(loader.m_nRows, 64);
  EXPECT_EQ(loader.m_nSamplesPerPixel, 1);
}

TEST(DicomLoaderPrivateRunLength, ExpandsRunsAndDeltas)
{
  struct Case {
    const char* name;
    uint16_t rows, columns;
    std::string value;
    std::vector<uint16_t> samples;
    QStringList logs;
  };
  // A5 is followed by a count and a delta that is added count + 1 times: 2 and 7 give 7, 14, 21,
  // and the plain delta 7 then gives 28. 5A sets a value low byte first, so 34 12 is 0x1234. Other
  // bytes are signed deltas to the sample before. Expansion stops soon after the image is full, so
  // 3000 bytes of A5 report 4 samples and not thousands.
  const std::vector<Case> cases = {
    {"run of three then a delta", 2, 2, "\xA5\x02\x07\x07", {7, 14, 21, 28}, {}},
    {"absolute value", 1, 2, "\x5A\x34\x12\x01", {0x1234, 0x1235}, {}},
    {"negative deltas wrap", 1, 2, "\xFF\xFF", {0xFFFF, 0xFFFE}, {}},
    {"odd surplus of one is dropped", 1, 2, "\x01\x01\x01", {1, 2}, {}},
    {"even surplus fails", 1, 2, std::string("\x01\x01\x01\x01", 4), {},
     {"DicomLoader::ReadRLECompressedPixelData wrong data size. Should be 2 and it is 4"}},
    {"run marker cut short", 1, 2, "\x01\x01\xA5\x02", {}, {"DicomLoader::ReadRLECompressedPixelData - truncated marker"}},
    {"absolute marker cut short", 1, 2, "\x01\x01\x5A\x02", {}, {"DicomLoader::ReadRLECompressedPixelData - truncated marker"}},
    {"huge runs stop early", 1, 2, std::string(3000, '\xA5'), {},
     {"DicomLoader::ReadRLECompressedPixelData wrong data size. Should be 2 and it is 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = DicomBytes().Geometry(c.rows, c.columns)
        .Short(0x07A1, 0x100A, "OB", c.value).Str();
    LogCapture log;
    DicomLoader loader;
    EXPECT_EQ(Load(loader, bytes), c.logs.isEmpty());
    EXPECT_EQ(log.Lines(), c.logs);
    if (c.logs.isEmpty()) {
      std::vector<uint16_t> expected = c.samples;
      for (uint16_t& s : expected) {
        // The table holds stored values; the loader gives them plus 32768, modulo 65536.
        s = static_cast<uint16_t>(s + 32768);
      }
      EXPECT_EQ(AllSamples(loader), expected);
    }
  }
}

TEST(DicomLoaderNative, FramesDividePixelDataAndPixelRepresentationMapsValues)
{
  const auto words = [](std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
      s.push_back(char(v & 0xFF));
      s.push_back(char((v >> 8) & 0xFF));
    }
    return s;
  };
  // 12-bit signed samples whose upper bits are not sign-extended in the file.
  DicomLoader signed12;
  // No rows or columns are given, so the frame size comes from dividing the value: five words over
  // two frames make two samples each, and the fifth is dropped. Masked to 12 bits, 0x0FFF is -1
  // and gives 32767.
  ASSERT_TRUE(Load(signed12, DicomBytes().Us(0x0028, 0x0002, 1).Us(0x0028, 0x0101, 12).Us(0x0028, 0x0103, 1)
                       .Short(0x0028, 0x0008, "IS", "2 ").Short(0x7FE0, 0x0010, "OW", words({0x0FFF, 0x0800, 5, 0x07FF, 9}))
                       .Str()));
  ASSERT_EQ(signed12.m_vecFrames.size(), 2u);
  EXPECT_EQ(AllSamples(signed12), (std::vector<uint16_t>{32767, 32768 - 2048, 32773, 32768 + 2047}));
  // Unsigned 16-bit samples of 32768 and more wrap: every sample keeps its own stored value.
  DicomLoader unsigned16;
  // Pixel representation is absent and the values count as unsigned: 40000 + 32768 wraps to 7232.
  ASSERT_TRUE(Load(unsigned16, DicomBytes().Us(0x0028, 0x0002, 1).Us(0x0028, 0x0101, 16)
                         .Short(0x7FE0, 0x0010, "OW", words({0, 40000, 0xFC18})).Str()));
  EXPECT_EQ(AllSamples(unsigned16), (std::vector<uint16_t>{32768, 40000 - 32768, 0xFC18 - 32768}));
  // 8-bit data widen and end with bits stored 16.
  DicomLoader bytes8;
  ASSERT_TRUE(Load(bytes8, DicomBytes().Us(0x0028, 0x0002, 1).Us(0x0028, 0x0101, 8)
                       .Short(0x7FE0, 0x0010, "OB", std::string("\x00\xff", 2)).Str()));
  EXPECT_EQ(AllSamples(bytes8), (std::vector<uint16_t>{32768, 33023}));
  EXPECT_EQ(bytes8.m_nBitsStored, 16);
}

// A native value must hold the frames the header claims: 8 frames of 65535 x 65535 16-bit samples
// (64 GiB) over a value of four samples is no image and fails when the pixels are wanted, while
// the header alone still loads; 2 frames of 2 x 2 samples with an odd pad byte load.
TEST(DicomLoaderNative, ValueShorterThanTheClaimedFramesFailsInFullMode)
{
  const std::string fourSamples("\x01\0\x02\0\x03\0\x04\0", 8);
  const struct {
    const char* name;
    uint16_t side;
    const char* frames;
    std::string value;
    bool headerOnly;
    bool result;
    size_t frameCount;
  } cases[] = {
    {"64 GiB claimed, pixels wanted", 65535, "8 ", fourSamples, false, false, 0},
    {"64 GiB claimed, header only", 65535, "8 ", fourSamples, true, true, 0},
    {"one frame of 2 x 2", 2, "1 ", fourSamples, false, true, 1},
    {"two frames of 2 x 2 claimed, one held", 2, "2 ", fourSamples, false, false, 0},
    {"two frames of 2 x 2 and a pad byte", 2, "2 ", fourSamples + fourSamples + std::string(1, '\0'), false, true, 2},
  };
  // A frame of 2 x 2 takes 8 bytes: one frame fits the 8 given, two need 16 and fail, and 17 bytes
  // hold two with one to spare.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    DicomLoader loader;
    const std::string bytes = DicomBytes().Geometry(c.side, c.side).Short(0x0028, 0x0008, "IS", c.frames)
        .Short(0x7FE0, 0x0010, "OW", c.value).Str();
    EXPECT_EQ(Load(loader, bytes, c.headerOnly), c.result);
    EXPECT_EQ(loader.m_vecFrames.size(), c.frameCount);
    // The message has to appear exactly when the load fails, which also keeps the header-only load
    // quiet about the claim.
    EXPECT_EQ(log.Lines().join('\n').contains("bytes the header claims"), !c.result) << log.Lines().join('\n').toStdString();
  }
}

// The codestream's own sizes are checked before OpenJPEG allocates anything for them: a tile
// count far beyond what the image needs, an image larger than the frame may be, or one that
// needs more memory than all decodes together may take, fails at once.
TEST(DicomLoaderJPEG2000, DeclaredSizesAreCheckedBeforeDecoding)
{
  using Tovo::Layers::DecodeJPEG2000;
  using Tovo::Layers::JPEG2000Header;
  JPEG2000Header header;
  const std::string tiles = Codestream(65535, 1, 1, 1);
  ASSERT_TRUE(Tovo::Layers::ReadJPEG2000Header(reinterpret_cast<const uint8_t*>(tiles.data()),
                                               uint32_t(tiles.size()), header));
  EXPECT_EQ(header.width, 65535u);
  EXPECT_EQ(header.height, 1u);
  EXPECT_EQ(header.components, 1u);
  EXPECT_EQ(header.tiles, 65535u);

  // Each case breaks one limit. The first has just 65535 samples, so its tile count decides; 513 x
  // 512 is 512 samples over the limit of 262144; and 20000 x 20000 stays under 2^32 samples, so it
  // can be refused for memory alone.
  const struct {
    const char* name;
    std::string codestream;
    uint64_t maxSamples;
  } refused[] = {
    {"65535 tiles of one sample", tiles, 512 * 512},
    {"larger than the frame", Codestream(513, 512, 513, 512), 512 * 512},
    {"more memory than all decodes may take", Codestream(20000, 20000, 20000, 20000), uint64_t(1) << 32},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // Starting at 1, a width of 0 afterwards shows that a refusal resets it.
    uint32_t width = 1, height = 1;
    EXPECT_EQ(DecodeJPEG2000(reinterpret_cast<const uint8_t*>(c.codestream.data()), uint32_t(c.codestream.size()),
                             width, height, c.maxSamples),
              nullptr);
    EXPECT_EQ(width, 0u);
  }
}

// Full mode decodes no frame larger than a layer can hold, nor one whose codestream declares
// another size than the DICOM header: a 65535 x 65535 claim fails without any large allocation.
TEST(DicomLoaderJPEG2000, FramesBeyondALayerOrTheHeaderAreNotDecoded)
{
  // In the first case the header and the codestream agree, so the size alone decides; in the
  // second the 64 x 64 header is small enough, but the codestream declares 4096 x 4096.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
    {"65535 x 65535 frame", JPEG2000Dicom(65535, 65535, Codestream(65535, 65535, 65535, 65535))},
    {"codestream larger than the header", JPEG2000Dicom(64, 64, Codestream(4096, 4096, 4096, 4096))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    DicomLoader loader;
    EXPECT_FALSE(Load(loader, c.bytes));
    EXPECT_TRUE(loader.m_vecFrames.empty());
    EXPECT_TRUE(log.Lines().contains(QStringLiteral("ReadJPEG2KAsSequence() - number of frames are not valid! ")))
        << log.Lines().join('\n').toStdString();
  }
}
