// A slice whose pixel data cannot be copied leaves its place in the volume zero (the loader
// writes every sample itself instead of clearing the layers first) and is counted as broken;
// the others make the volume.
#include "tests/support/TestSupport.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Four 13 x 6 axial slices (rows of an odd length start at every alignment), sample i of a
// slice being i x 997 mod 65536 with a rescale intercept of -24, written by pydicom; slice 2
// keeps its full Rows and Columns but only half of its pixel data. A second argument gives
// another number of columns.
const char* const kScript = R"(
import sys, numpy as np
columns = int(sys.argv[2]) if len(sys.argv) > 2 else 13
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
for i in range(4):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "1.2.3.9.%d" % i
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    path = "%s/s%d.dcm" % (sys.argv[1], i)
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.PatientName, ds.SeriesInstanceUID, ds.InstanceNumber = "CT", "Doe", "1.9", i + 1
    ds.ImagePositionPatient = [0.0, 0.0, 0.5 * i]
    ds.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
    ds.PixelSpacing = [0.4, 0.4]
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows, ds.Columns = 6, columns
    ds.RescaleIntercept, ds.RescaleSlope = -24, 1
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 0
    data = ((np.arange(6 * columns) * 997) % 65536).astype(np.uint16).tobytes()
    ds.PixelData = data[:6 * columns] if i == 2 else data
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)
)";

} // namespace

TEST(DicomSeriesDamagedSlice, ItsSamplesAreZeroItIsCountedAndTheOthersLoaded)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", kScript, dir.path()}, nullptr, 60000), 0);
  Tovo::Layers::LayerContainer container;
  Tovo::Layers::LayerContainerDICOMLoader loader;
  loader.SetFolder(dir.filePath("s0.dcm").toStdWString(), nullptr);
  EXPECT_TRUE(loader.Execute(&container));
  EXPECT_EQ(loader.m_nBrokenFiles, 1);
  ASSERT_EQ(container.GetLayerCount(), 4u);
  // Only the files that gave their pixels are the volume's source files.
  EXPECT_EQ(container.GetFileNames().size(), 3u);
  for (const std::wstring& name : container.GetFileNames()) {
    EXPECT_EQ(name.find(L"s2.dcm"), std::wstring::npos);
  }
  // Each unsigned sample with the intercept, in offset binary, saturating at 65535; the order of
  // the samples inside a layer belongs to the orientation tests, so whole layers are compared as
  // sorted values.
  std::vector<uint16_t> expected;
  for (int i = 0; i < 78; ++i) {
    expected.push_back(static_cast<uint16_t>(std::min(i * 997 % 65536 - 24 + 32768, 65535)));
  }
  std::sort(expected.begin(), expected.end());
  int zeroLayers = 0, loadedLayers = 0;
  for (uint32_t l = 0; l < 4; ++l) {
    const Tovo::Layers::Layer* layer = container.GetLayer(l);
    ASSERT_EQ(layer->GetSampleCount(), 78u);
    std::vector<uint16_t> samples(layer->GetData(), layer->GetData() + 78);
    std::sort(samples.begin(), samples.end());
    zeroLayers += samples.back() == 0;
    loadedLayers += samples == expected;
  }
  EXPECT_EQ(zeroLayers, 1);
  EXPECT_EQ(loadedLayers, 3);
}

TEST(DicomSeriesDamagedSlice, ASeriesOfOnlyBrokenFilesFails)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", kScript, dir.path()}, nullptr, 60000), 0);
  Tovo::Layers::LayerContainer container;
  Tovo::Layers::LayerContainerDICOMLoader loader;
  loader.SetFile(dir.filePath("s2.dcm").toStdWString(), nullptr);
  EXPECT_FALSE(loader.Execute(&container));
  EXPECT_EQ(loader.m_nBrokenFiles, 1);
  EXPECT_TRUE(container.GetFileNames().empty());
}

TEST(DicomSeriesDamagedSlice, ASeriesOfImagesWithoutColumnsLoadsNothing)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", kScript, dir.path(), "0"}, nullptr, 60000), 0);
  Tovo::Layers::LayerContainer container;
  Tovo::Layers::LayerContainerDICOMLoader loader;
  loader.SetFolder(dir.filePath("s0.dcm").toStdWString(), nullptr);
  EXPECT_FALSE(loader.Execute(&container));
  EXPECT_EQ(container.GetLayerCount(), 0u);
  EXPECT_TRUE(container.GetFileNames().empty());
}
