/*
 * Feeds compressed streams from the DICOM corpus to the lossless decoder. Intact streams must give
 * exactly the samples stored in two reference outputs. For the failure cases, one good stream is
 * copied and damaged at offsets found from its markers, and each copy must be rejected with
 * exactly the expected log lines.
 */
#include "tests/layers/DicomCorpus.h"
#include "tovo/layers/LosslessJPEGDecoder.h"

#include <gtest/gtest.h>

using Tovo::Layers::LosslessJPEGDecoder;
using Tovo::Test::DicomCorpus;
using Tovo::Test::LogCapture;

namespace {

bool DecodeBytes(const QByteArray& bytes, std::vector<uint16_t>* output = nullptr)
{
  LosslessJPEGDecoder decoder;
  decoder.SetInput(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size()));
  const bool ok = decoder.Decode();
  if (output) {
    *output = decoder.GetOutput();
  }
  return ok;
}

// Offset of the first marker segment with the given code.
int FindMarker(const QByteArray& bytes, uint8_t code)
{
  // Searches raw bytes without walking segment lengths, and yields -1 when the marker is absent.
  return bytes.indexOf(QByteArray("\xFF", 1) + char(code));
}

} // namespace

TEST(LosslessJPEGDecoderStreams, EveryPredictorAndPointTransformMatchesDcmtk)
{
  const DicomCorpus* corpus = DicomCorpus::Get();
  ASSERT_NE(corpus, nullptr);
  int streams = 0;
  for (const auto& c : corpus->Cases()) {
    if (!c.file.startsWith("jpeg_lossless_sv")) {
      continue;
    }
    SCOPED_TRACE(c.file.toStdString());
    std::vector<uint16_t> output;
    ASSERT_TRUE(DecodeBytes(corpus->ReadBytes(c.file + ".jpg"), &output));
    EXPECT_TRUE(output == corpus->ReadRaw(c.file + ".dcmtk.raw"));
    EXPECT_TRUE(output == corpus->ReadRaw(c.file + ".gdcm.raw"));
    ++streams;
  }
  // Without this count, a corpus with no matching files would pass, since the loop would check
  // nothing.
  EXPECT_EQ(streams, 14);
}

TEST(LosslessJPEGDecoderStreams, BrokenStreamsFail)
{
  const DicomCorpus* corpus = DicomCorpus::Get();
  ASSERT_NE(corpus, nullptr);
  const QByteArray good = corpus->ReadBytes("jpeg_lossless_sv4_pt0.dcm.jpg");
  // Proves the undamaged stream decodes, so a later failure comes from the edit alone.
  ASSERT_TRUE(DecodeBytes(good));
  const int sof = FindMarker(good, 0xC3);
  ASSERT_GT(sof, 0);

  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList logs;
  };
  // From the marker's 0xFF, bytes 5-6 hold the line count, 7-8 the samples per line and 11 the
  // first component's sampling factors, high byte first.
  QByteArray noWidth = good;
  noWidth[sof + 7] = 0;
  noWidth[sof + 8] = 0;
  QByteArray tallFrame = good;
  tallFrame[sof + 5] = char(0xFF);
  tallFrame[sof + 6] = char(0xFF);
  QByteArray badTableId = good;
  badTableId[FindMarker(good, 0xC4) + 4] = 0x05;
  QByteArray twoScans = good;
  // Repeats everything from the scan header up to the final two bytes, keeping the end marker
  // last.
  twoScans.insert(twoScans.size() - 2, good.mid(FindMarker(good, 0xDA), good.size() - 2 - FindMarker(good, 0xDA)));
  QByteArray withQuantTable = good;
  // The explicit size 6 keeps the zero bytes, which would otherwise end the string.
  withQuantTable.insert(2, QByteArray("\xFF\xDB\x00\x04\x00\x00", 6));
  QByteArray subsampled = good;
  subsampled[sof + 11] = 0x21;
  const std::vector<Case> cases = {
    {"no SOI", good.mid(2), {}},
    {"quantisation table", withQuantTable, {"Decode() - unsoported StartOfFrame type "}},
    {"zero samples per line", noWidth, {}},
    {"more lines than data", tallFrame, {}},
    {"table identifier above 3", badTableId, {}},
    {"second scan", twoScans, {}},
    {"sampling factors 2 x 1", subsampled, {}},
    {"cut in the entropy-coded data", good.left(good.size() / 2), {}},
    {"cut before the scan", good.left(FindMarker(good, 0xDA) + 4), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(DecodeBytes(c.bytes));
    // An empty list demands that the decoder fails silently.
    EXPECT_EQ(log.Lines(), c.logs);
  }
}
