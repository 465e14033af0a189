// Reading an uncompressed frame straight from its place in the file, as found by a header pass:
// it must give exactly the samples of a full read, for every corpus file it accepts.
#include "DicomCorpus.h"

#include "tovo/layers/DicomLoader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using Tovo::Layers::DicomLoader;
using Tovo::Test::DicomCorpus;

TEST(DicomNativeFrame, SameSamplesAsAFullReadForEveryPlainCorpusFile)
{
  const DicomCorpus* corpus = DicomCorpus::Get();
  ASSERT_NE(corpus, nullptr);
  int plain = 0;
  for (const auto& c : corpus->Cases()) {
    SCOPED_TRACE(c.file.toStdString());
    const std::wstring path = corpus->Path(c.file).toStdWString();
    DicomLoader header;
    if (!header.LoadFile(path, true)) {
      continue;
    }
    DicomLoader full;
    const bool decoded = full.LoadFile(path, false);
    if (!header.IsPlainNativeFrame()) {
      std::vector<uint16_t> out(1, 0x1234);
      EXPECT_FALSE(header.ReadNativeFrame(path, out.data()));
      EXPECT_EQ(out[0], 0x1234) << "nothing written";
      continue;
    }
    // A plain frame is exactly what the full read keeps as its one frame.
    ASSERT_TRUE(decoded);
    ASSERT_EQ(full.m_vecFrames.size(), 1u);
    const uint32_t count = full.m_vecFrames[0].nSampleCount;
    ASSERT_EQ(count, uint32_t(header.m_nRows) * header.m_nColumns);
    std::vector<uint16_t> out(count + 1, 0xBEEF);
    ASSERT_TRUE(header.ReadNativeFrame(path, out.data()));
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + count, full.m_vecFrames[0].pSamples.get()));
    EXPECT_EQ(out[count], 0xBEEF) << "written past the frame";
    ++plain;
  }
  EXPECT_GT(plain, 2) << "the corpus must hold plain uncompressed files";
}

TEST(DicomNativeFrame, AFileCutOrRemovedAfterTheHeaderPassIsRefused)
{
  const DicomCorpus* corpus = DicomCorpus::Get();
  ASSERT_NE(corpus, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto& c : corpus->Cases()) {
    const std::wstring source = corpus->Path(c.file).toStdWString();
    DicomLoader header;
    if (!header.LoadFile(source, true) || !header.IsPlainNativeFrame()) {
      continue;
    }
    SCOPED_TRACE(c.file.toStdString());
    const QString copy = dir.filePath("copy.dcm");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(corpus->Path(c.file), copy));
    DicomLoader copied;
    ASSERT_TRUE(copied.LoadFile(copy.toStdWString(), true));
    std::vector<uint16_t> out(size_t(header.m_nRows) * header.m_nColumns);
    EXPECT_TRUE(copied.ReadNativeFrame(copy.toStdWString(), out.data()));
    // One byte short of the last sample.
    QFile file(copy);
    ASSERT_TRUE(file.resize(qint64(copied.m_nPixelDataOffset + copied.m_nPixelDataLength) - 1));
    EXPECT_FALSE(copied.ReadNativeFrame(copy.toStdWString(), out.data()));
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_FALSE(copied.ReadNativeFrame(copy.toStdWString(), out.data()));
    return;
  }
  FAIL() << "no plain uncompressed file in the corpus";
}
