// The DICOM series loader against series written by pydicom and dcmtk, compared voxel for voxel
// with an independent numpy stacking of the same files (make_dicom_series.py).
#include "tests/layers/DicomCorpus.h"
#include "tests/support/TestSupport.h"
#include "tovo/layers/DicomLoader.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"
#include "tovo/utils/Progress.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tovo::Layers::LayerContainer;
using Tovo::Layers::LayerContainerDICOMLoader;

// The tests here load DICOM series through the loader and check the resulting volume, header
// texts, progress calls or log lines. A Python script writes the series once into a temporary
// folder that every test shares through Get(), and its manifest gives the expected values for the
// voxel comparison. Tests that need damaged input build it in a folder of their own, so the shared
// series stay unchanged from one test to the next.
class SeriesFolder {
public:
  // The function-local static runs the script on the first call only. A failure is kept as a null
  // pointer, so later tests get null at once instead of running the script again, and each caller
  // has to check for it.
  static const SeriesFolder* Get()
  {
    static std::unique_ptr<SeriesFolder> folder = [] {
      auto f = std::make_unique<SeriesFolder>();
      const QString script = Tovo::Test::SourceDir() + "/tests/layers/make_dicom_series.py";
      // The folder is tested first, so the script never runs with the path of a folder that could
      // not be created.
      if (!f->dir.isValid() ||
          Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {script, f->dir.path()}, nullptr, 120000) != 0) {
        // Written as a typed empty pointer because both returns of the lambda must have the same
        // type for its return type to be deduced; a bare nullptr would not compile.
        return std::unique_ptr<SeriesFolder>();
      }
      QFile manifest(f->dir.filePath("manifest.json"));
      manifest.open(QIODevice::ReadOnly);
      // A manifest that is missing or is not valid JSON gives an empty array here, not a null
      // folder.
      f->cases = QJsonDocument::fromJson(manifest.readAll()).array();
      return f;
    }();
    return folder.get();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  QJsonArray cases;
};

// Records the loader's progress calls so that a test can compare the last value with the end of
// the range; the start of the range is dropped.
class CountingProgress : public Tovo::Utils::Progress {
public:
  void SetRange(int, int end) override { maximum = end; }
  void SetValue(int value) override { last = value; }
  void Step() override { ++steps; }
  int maximum = 0, last = 0, steps = 0;
};

// Reads a file as 16-bit words in the byte order of the host. An odd last byte is dropped (5 bytes
// give 2 words) and a file that cannot be opened gives an empty vector, which the caller's size
// check turns into a failure.
std::vector<uint16_t> ReadRaw(const QString& path)
{
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  std::vector<uint16_t> words(static_cast<size_t>(bytes.size()) / 2);
  std::memcpy(words.data(), bytes.constData(), words.size() * 2);
  return words;
}

TEST(DicomSeriesLoader, SeriesLoadAsTheNumpyStackingOfTheirFiles)
{
  const SeriesFolder* series = SeriesFolder::Get();
  ASSERT_NE(series, nullptr) << "make_dicom_series.py failed";
  // Without a minimum, an empty manifest would leave the loop with nothing to do and the test
  // would pass.
  ASSERT_GE(series->cases.size(), 7);
  for (const QJsonValue& value : series->cases) {
    const QJsonObject c = value.toObject();
    SCOPED_TRACE(c["name"].toString().toStdString());
    LayerContainer container;
    container.AddLayer();  // a previous volume is replaced
    LayerContainerDICOMLoader loader;
    CountingProgress progress;
    loader.SetFolder(series->Path(c["open"].toString()).toStdWString(), &progress);
    ASSERT_TRUE(loader.Execute(&container));

    // In the order width, height, number of layers.
    const QJsonArray size = c["size"].toArray();
    ASSERT_EQ(container.GetLayerCount(), static_cast<uint32_t>(size[2].toInt()));
    const Tovo::Layers::Layer* first = container.GetLayer(0);
    ASSERT_EQ(first->GetWidth(), static_cast<uint32_t>(size[0].toInt()));
    ASSERT_EQ(first->GetHeight(), static_cast<uint32_t>(size[1].toInt()));
    float vx = 0, vy = 0, vz = 0;
    container.GetVoxelSizes(0, vx, vy, vz);
    const QJsonArray voxel = c["voxel"].toArray();
    EXPECT_NEAR(vx, voxel[0].toDouble(), 1e-4);
    EXPECT_NEAR(vy, voxel[1].toDouble(), 1e-4);
    EXPECT_NEAR(vz, voxel[2].toDouble(), 1e-4);
    EXPECT_EQ(container.GetFileNames().size(), static_cast<size_t>(c["files"].toInt()));

    const std::vector<uint16_t> expected = ReadRaw(series->Path(c["raw"].toString()));
    // Has to stop the test on a difference, since the loop below indexes the expected samples
    // without a bounds check.
    ASSERT_EQ(expected.size(), static_cast<size_t>(size[0].toInt() * size[1].toInt() * size[2].toInt()));
    size_t mismatches = 0, firstMismatch = 0;
    const size_t plane = first->GetSampleCount();
    for (uint32_t l = 0; l < container.GetLayerCount(); ++l) {
      const uint16_t* samples = container.GetLayer(l)->GetData();
      for (size_t i = 0; i < plane; ++i) {
        // The count goes up only for differing samples, and the old value is zero just once, so
        // the first position is kept. With planes of 768 samples, sample 5 of layer 2 is reported
        // as 2 x 768 + 5 = 1541.
        if (samples[i] != expected[l * plane + i] && mismatches++ == 0) {
          firstMismatch = l * plane + i;
        }
      }
    }
    EXPECT_EQ(mismatches, 0u) << "first at sample " << firstMismatch;

    const QJsonArray texts = c["texts"].toArray();
    // The position in the manifest's list is used as the enum value, so the script must write the
    // texts in the order of DicomInfo.
    for (int i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(container.GetDicomInfo(static_cast<LayerContainer::DicomInfo>(i)), texts[i].toString().toStdString())
          << "text " << i;
    }
    // Rules out a loader that reports nothing, for which the next check would hold as 0 == 0.
    EXPECT_GT(progress.steps, 0);
    EXPECT_EQ(progress.last, progress.maximum);
  }
}

// A coronal slice lies across the layers: the one file fills a single row in each of 24 layers, so
// its thickness shows up as the voxel size in y and not in z.
TEST(DicomSeriesLoader, SingleFileGivesOneLayerWithTheHeaderSpacing)
{
  const SeriesFolder* series = SeriesFolder::Get();
  ASSERT_NE(series, nullptr);
  LayerContainer container;
  LayerContainerDICOMLoader loader;
  loader.SetFile(series->Path("coronal/s003.dcm").toStdWString(), nullptr);
  ASSERT_TRUE(loader.Execute(&container));
  float vx = 0, vy = 0, vz = 0;
  container.GetVoxelSizes(0, vx, vy, vz);
  EXPECT_FLOAT_EQ(vy, 0.7f);  // the slice thickness: no spacing between slices in the file
  EXPECT_EQ(container.GetLayer(0)->GetHeight(), 1u);
  EXPECT_EQ(container.GetLayerCount(), 24u);
}

// Only the last name is set beforehand, so the first name shows that the remaining texts are still
// filled from the file.
TEST(DicomSeriesLoader, ExistingHeaderTextsAreKept)
{
  const SeriesFolder* series = SeriesFolder::Get();
  ASSERT_NE(series, nullptr);
  LayerContainer container;
  container.SetPatientLastName("Kept");
  LayerContainerDICOMLoader loader;
  loader.SetFile(series->Path("axial_up/n00.dcm").toStdWString(), nullptr);
  ASSERT_TRUE(loader.Execute(&container));
  EXPECT_EQ(container.GetDicomInfo(LayerContainer::InfoPatientLastName), "Kept");
  EXPECT_EQ(container.GetDicomInfo(LayerContainer::InfoPatientFirstName), "Jane");
}

TEST(DicomSeriesLoader, RefusedSeriesLogWhy)
{
  const SeriesFolder* series = SeriesFolder::Get();
  ASSERT_NE(series, nullptr);
  QTemporaryDir dir;
  // A text file as the chosen file; a slice without pixel spacing; a series moving along two axes.
  QFile text(dir.filePath("notes.txt"));
  text.open(QIODevice::WriteOnly);
  text.write("not a DICOM file");
  text.close();
  // With -c the script's own arguments start at sys.argv[1]. The skewed slices lie at x = z = 0,
  // 0.5 and 1, so their position changes along two axes at once.
  const QString script = QStringLiteral(
      "import pydicom,sys\n"
      "src=sys.argv[1]; out=sys.argv[2]\n"
      "d=pydicom.dcmread(src); d.PixelSpacing=[0,0]; d.save_as(out+'/nospacing.dcm')\n"
      "import os; os.mkdir(out+'/skew')\n"
      "for i in range(3):\n"
      "  d=pydicom.dcmread(src); d.ImagePositionPatient=[0.5*i,0,0.5*i]; d.InstanceNumber=i+1;"
      " d.save_as(out+'/skew/%d.dcm'%i)\n");
  ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                   {"-c", script, series->Path("axial_down/s000.dcm"), dir.path()}),
            0);
  // Each text is compared with a whole log line, character for character, so a change of wording
  // in the loader has to be repeated here.
  const struct {
    const char* file;
    const char* log;
  } cases[] = {
      {"notes.txt", "LayerContainerDICOMLoader::GetStudyInformation upsopported DICOM type"},
      {"nospacing.dcm", "LayerContainerDICOMLoader::GetStudyInformation no voxel resolution"},
      {"skew/0.dcm", "LayerContainerDICOMLoader::Execute DICOM slice positions differ on more than one axis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Declared before the loader runs and anew for each case, so a line logged for one file cannot
    // satisfy the check of another.
    Tovo::Test::LogCapture log;
    LayerContainer container;
    LayerContainerDICOMLoader loader;
    loader.SetFolder(dir.filePath(c.file).toStdWString(), nullptr);
    EXPECT_FALSE(loader.Execute(&container));
    EXPECT_TRUE(log.Lines().contains(c.log)) << log.Lines().join("\n").toStdString();
  }
}

// Unlike the refused series, these still load: files that do not match the chosen one are left
// out, and the log lines are what shows the reason.
TEST(DicomSeriesLoader, OtherSeriesAndStraySlicesAreLoggedAndSkipped)
{
  const SeriesFolder* series = SeriesFolder::Get();
  ASSERT_NE(series, nullptr);
  const struct {
    const char* file;
    QStringList logs;
  } cases[] = {
      {"two_series/s002.dcm",
       {"Required ID 1.6 and it is: 1.7", "Required columns 32 and it is: 16", "Required rows 24 and it is: 16"}},
      {"scout/s001.dcm",
       {"LayerContainerDICOMLoader::Execute Removed images due to inconsistent image positions."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Tovo::Test::LogCapture log;
    LayerContainer container;
    LayerContainerDICOMLoader loader;
    loader.SetFolder(series->Path(c.file).toStdWString(), nullptr);
    ASSERT_TRUE(loader.Execute(&container));
    for (const QString& line : c.logs) {
      EXPECT_TRUE(log.Lines().contains(line)) << line.toStdString();
    }
  }
}

} // namespace
