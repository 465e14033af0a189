// The study road through the window: a DICOM folder written by pydicom is opened through "Load
// file", saved as a study, closed and opened again; bad files each end in one message with the
// current study untouched; the save question and the action states follow the study; an opened
// study's airways bring the Airways tab in line.
#include "MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/PrintWizard.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/components/tabwidgets/AirwaysTabWidget.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Test::BoxAnswerer;
using Tovo::Test::Choose;
using Tovo::Test::OpenFileDialog;
using Tovo::Test::ImportMandible;

// Six 16 x 12 axial slices of a phantom (sample i of slice k = 40 k + 3 i), patient "Doe,John",
// written by pydicom; the transfer syntax, the slice count and the patient name come as arguments.
const char* const kSeriesScript = R"(
import sys, numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.encaps import encapsulate
folder, syntax, count, patient = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
for k in range(count):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = "1.2.3.7.%d" % k
    meta.TransferSyntaxUID = syntax
    path = "%s/s%d.dcm" % (folder, k)
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.PatientName, ds.SeriesInstanceUID, ds.InstanceNumber = "CT", patient, "1.7", k + 1
    ds.PatientBirthDate = "19700101"
    ds.ImagePositionPatient = [0.0, 0.0, 0.5 * k]
    ds.ImageOrientationPatient = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0]
    ds.PixelSpacing = [0.5, 0.5]
    ds.SliceThickness = 0.5
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows, ds.Columns = 12, 16
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    data = ((np.arange(192) * 3 + 40 * k) % 4096).astype(np.uint16).tobytes()
    ds.PixelData = data if syntax == "1.2.840.10008.1.2.1" else encapsulate([data])
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)
)";

/// Writes count slices with the transfer syntax into the folder.
bool WriteSeries(const QString& folder, const char* syntax = "1.2.840.10008.1.2.1", int count = 6,
                 const QString& patient = "Doe,John")
{
    // The result is true only when the script ends with exit code 0. The script writes raw pixel
    // bytes for explicit little endian and wraps the same raw bytes as one encapsulated fragment
    // for any other syntax, so another syntax changes what the header claims without the pixels
    // being really coded that way. The folder must exist beforehand.
    return Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                  {"-c", kSeriesScript, folder, syntax, QString::number(count), patient}, nullptr,
                                  60000) == 0;
}

// A closed octahedron jaw stand-in (6 vertices, 8 triangles) written as binary STL by meshio.
const char* const kJawScript = R"(
import sys, numpy as np, meshio
p = np.array([[10,0,0],[-10,0,0],[0,10,0],[0,-10,0],[0,0,10],[0,0,-10]], dtype=float)
t = np.array([[0,2,4],[2,1,4],[1,3,4],[3,0,4],[2,0,5],[1,2,5],[3,1,5],[0,3,5]])
meshio.write_points_cells(sys.argv[1], p, [("triangle", t)], file_format="stl", binary=True)
)";

// The folder of the path must exist already. Each of the 8 triangles becomes one face, which is
// the number the scene checks look for after an import.
bool WriteJaw(const QString& path)
{
    return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", kJawScript, path}, nullptr, 60000) == 0;
}

/// The faces of every object of the active scene, object after object.
std::vector<int> SceneFaces(const Tovo::Studies::Study& study)
{
    // A study with no active scene gives an empty list, just as a scene with no objects does, so
    // an empty result does not tell the two apart.
    std::vector<int> faces;
    if (const Tovo::Geometry::Geometry* scene = study.GetActiveGeometry()) {
        for (const Tovo::Geometry::GeometryObject* object : scene->GetObjects())
            faces.push_back(object->GetFaceCount());
    }
    return faces;
}

/// Every voxel of the volume, layer after layer.
std::vector<std::uint16_t> Voxels(const Tovo::Studies::Study& study)
{
    // The samples are copied out, so the result can still be compared after the study it came from
    // has been changed, closed or replaced.
    std::vector<std::uint16_t> voxels;
    const Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    for (std::size_t i = 0; i < volume.GetLayerCount(); ++i) {
        const Tovo::Layers::Layer* layer = volume.GetLayer(i);
        // Each layer adds its own sample count. For the phantom that is 16 x 12 = 192 values a
        // layer, so layer k starts at index 192 k in the result.
        voxels.insert(voxels.end(), layer->GetData(), layer->GetData() + layer->GetSampleCount());
    }
    return voxels;
}

// Grabs the whole window into a file under the build folder. A picture of the same name is
// overwritten, so a name used inside a loop keeps the last pass only.
void SaveScreenshot(MainWindow& window, const char* name)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    // The layouts asked for by what the test just did are settled before the picture is taken.
    QCoreApplication::sendPostedEvents();
    // The image format follows from the extension in the name. A failed save is reported with that
    // name but does not stop the test.
    EXPECT_TRUE(window.grab().toImage().save(folder + '/' + name)) << name;
}

// Gives each test a fresh window and its own temporary folder. The files a test writes all go into
// that folder and disappear with it.
class MainWindowStudyFiles : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can build paths in
        // the folder without checking it again.
        ASSERT_TRUE(dir.isValid());
        // The settings are one object shared by the whole process, so the value is set again for
        // each test and does not depend on what an earlier one left there. The tests that read or
        // answer the import question count on it.
        Settings::Instance().ShowImportDICOMInformationDialog = true;
        window.resize(1200, 900);
        window.show();
        // Several tests ask whether a tab or a dialog is visible, which has an answer only once
        // the window itself is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    /// Opens the series through "Load file", answering the folder question with Yes.
    void OpenSeries(const QString& folder)
    {
        // No box is answered in here: the caller must hold a BoxAnswerer with the wanted answers
        // while this runs. Triggering the action comes first because Choose works on the file
        // dialog it opens.
        window.GetAction("Open study")->trigger();
        Choose(window, folder + "/s0.dcm");
    }
    // Declared before the window, so it is destroyed after it: the folder is still there while the
    // window is being torn down.
    QTemporaryDir dir;
    MainWindow window;
};

// One long road whose steps build on each other: the voxels read after the import are the
// reference for the reopened study, and the jaw brought in on the way must come back with its 8
// faces.
TEST_F(MainWindowStudyFiles, ADicomFolderIsOpenedSavedClosedAndOpenedAgainUnchanged)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series));
    {
        // The answerer lives only for this block, so the boxes of the later steps are collected by
        // answerers of their own.
        BoxAnswerer boxes({QMessageBox::Yes});
        OpenSeries(series);
        // Comparing the whole list also shows that no second box came up. It is fatal because the
        // next line takes the first text.
        ASSERT_EQ(boxes.titles, QStringList{"Found 6 DICOM files"});
        EXPECT_TRUE(boxes.texts.first().startsWith("Patient: Doe John\n"));
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    // Kept as a copy because the study is closed further down and the reopened ones are compared
    // with it.
    const std::vector<std::uint16_t> loaded = Voxels(*window.GetStudy());
    EXPECT_EQ(window.GetStudy()->GetLayerContainer().GetLayerCount(), 6u);
    EXPECT_EQ(loaded.size(), 6u * 192u);
    EXPECT_NE(qobject_cast<Tovo::Components::DICOMViewWidget*>(window.CurrentView()), nullptr);
    EXPECT_TRUE(window.windowTitle().contains("Patient: Doe John")) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.GetAction("Save study")->isEnabled());
    SaveScreenshot(window, "study_road_1_dicom_opened.png");

    // A jaw scan comes in as the mandible, as one undo step.
    ASSERT_TRUE(WriteJaw(dir.filePath("jaw.stl")));
    ImportMandible(window, dir.filePath("jaw.stl"));
    // One entry means one object, and its value 8 is the triangle count of the octahedron.
    ASSERT_EQ(SceneFaces(*window.GetStudy()), std::vector<int>{8});
    ASSERT_TRUE(window.GetAction("Undo")->isEnabled());
    window.GetAction("Undo")->trigger();
    // The whole import goes with a single undo, so object and mesh are not separate steps in the
    // history.
    EXPECT_TRUE(SceneFaces(*window.GetStudy()).empty());
    ASSERT_TRUE(window.GetAction("Redo")->isEnabled());
    window.GetAction("Redo")->trigger();
    EXPECT_EQ(SceneFaces(*window.GetStudy()), std::vector<int>{8});
    SaveScreenshot(window, "study_road_2_jaw_imported.png");

    // "Save study" on a study without a file asks for one; the extension is appended.
    window.GetAction("Save study")->trigger();
    // The name is given without an extension, and the file looked for next is case.t3s.
    Choose(window, dir.filePath("case"));
    const QString saved = dir.filePath("case.t3s");
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(window.GetStudy()->IsSaved());
    EXPECT_FALSE(window.GetStudy()->IsModified());
    EXPECT_TRUE(window.GetAction("Save model file")->isEnabled() || !window.GetAction("Save model file"));

    // Nothing to ask when closing a saved study.
    {
        // No answers are handed over since no box is expected. One that did come up would show in
        // the recorded titles.
        BoxAnswerer boxes;
        window.GetAction("Close study")->trigger();
        EXPECT_TRUE(boxes.titles.isEmpty());
    }
    EXPECT_EQ(window.GetStudy(), nullptr);
    EXPECT_FALSE(window.GetAction("Close study")->isEnabled());
    SaveScreenshot(window, "study_road_3_closed.png");

    // Back through the recent studies, then through the start-up road.
    for (int road = 0; road < 2; ++road) {
        // The second road starts while the study from the first is still open. It is unmodified,
        // so opening over it must not bring up the save question either.
        SCOPED_TRACE(road == 0 ? "recent studies" : "start-up");
        BoxAnswerer boxes;
        if (road == 0)
            window.OpenLastOpenedModel(saved.toStdWString());
        else
            window.OpenStudyAtStartup(saved.toStdWString());
        // The texts are joined into the failure message so that an unexpected box says what it was
        // about.
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
        ASSERT_NE(window.GetStudy(), nullptr);
        // Compared with the voxels of the DICOM import, so both the saving and the loading must
        // keep every sample.
        EXPECT_EQ(Voxels(*window.GetStudy()), loaded);
        EXPECT_EQ(SceneFaces(*window.GetStudy()), std::vector<int>{8});
        EXPECT_TRUE(window.GetStudy()->IsSaved());
        EXPECT_FALSE(window.GetAction("Undo")->isEnabled()) << "a loaded study starts without history";
        // Noted by the window once the worker has finished.
        EXPECT_EQ(Tovo::ApplicationSettings::Settings::Instance().LastOpenedModels.front(), saved.toStdWString());
        // The start folder for the next open dialog moves to the folder of the study, in addition
        // to the entry at the front of the recent list.
        EXPECT_EQ(Tovo::ApplicationSettings::Settings::Instance().GetOpenPath(),
                  Tovo::Utils::GetFolder(saved.toStdWString()));
    }
    SaveScreenshot(window, "study_road_4_reopened.png");

    // Once through the program, a study keeps its bytes from one save and load to the next.
    window.GetAction("Save study as")->trigger();
    // The study saved here was itself loaded from case.t3s. Opening again.t3s and saving it as
    // third.t3s gives two files exactly one load and one save apart, and these are the two
    // compared.
    Choose(window, dir.filePath("again.t3s"));
    window.OpenStudyAtStartup(dir.filePath("again.t3s").toStdWString());
    ASSERT_NE(window.GetStudy(), nullptr);
    window.GetAction("Save study as")->trigger();
    Choose(window, dir.filePath("third.t3s"));
    QFile second(dir.filePath("again.t3s")), third(dir.filePath("third.t3s"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    ASSERT_TRUE(third.open(QIODevice::ReadOnly));
    // The second file's bytes stay as read, while the third's are patched below before the
    // comparison.
    const QByteArray secondBytes = second.readAll();
    QByteArray thirdBytes = third.readAll();
    // The checksum chunk (id 0xb00, 20 bytes) counts the saves of the model: one more, the rest
    // byte for byte the same.
    const QByteArray checksumChunk = QByteArray::fromHex("000b000014000000");
    // The eight bytes searched for are the chunk's id and its length, both little endian, and the
    // counter is the four bytes right after them. If the header sits at offset 1000, the counter
    // is at 1008.
    const int counterAt = thirdBytes.indexOf(checksumChunk) + checksumChunk.size();
    // indexOf gives -1 when the header is not found, which makes the sum 7 and fails against the
    // header size of 8. The later reads therefore never start from a position that was not found.
    ASSERT_GE(counterAt, checksumChunk.size());
    // Reads the number as little endian whatever the byte order of the machine. The offset was
    // found in the third file and serves for both, which relies on the chunk sitting at the same
    // place in each.
    const auto counter = [counterAt](const QByteArray& bytes) {
        return qFromLittleEndian<quint32>(bytes.constData() + counterAt);
    };
    EXPECT_EQ(counter(thirdBytes), counter(secondBytes) + 1);
    // With the one permitted difference overwritten by the second file's counter, the remaining
    // comparison can be of the complete files, lengths included.
    thirdBytes.replace(counterAt, 4, secondBytes.mid(counterAt, 4));
    // The comparison is made inside EXPECT_TRUE so that a failure does not print two whole binary
    // files.
    EXPECT_TRUE(secondBytes == thirdBytes);
}

// A study file opened with an airway in it brings the Airways tab in line: the scene's airway mode
// follows the tab, the airway is analysed in the opened volume, and its mask is the shown one
// while the tab is shown, or once it is shown again; none of it is an undo step.
TEST_F(MainWindowStudyFiles, OpeningAStudyWithAnAirwayBringsTheAirwaysTabInLine)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series));
    {
        BoxAnswerer boxes({QMessageBox::Yes});
        OpenSeries(series);
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    auto* airways = window.findChild<Tovo::Components::AirwaysTabWidget*>();
    ASSERT_NE(airways, nullptr);
    // Returns whether the tab reached the wanted state. The state is waited for instead of read at
    // once, and raise is needed because a dock stacked behind another one counts as set visible
    // without being in view.
    const auto showTab = [airways](bool shown) {
        airways->setVisible(shown);
        if (shown)
            airways->raise();
        return Tovo::Test::WaitUntil([airways, shown] { return airways->IsTabVisible() == shown; });
    };
    // Alone under the views, so that the Implants tab, raised for every opened study, leaves it shown.
    window.removeDockWidget(airways);
    window.addDockWidget(Qt::BottomDockWidgetArea, airways);
    ASSERT_TRUE(showTab(true));
    QAction* create = airways->findChild<QAction*>(QStringLiteral("airwaysCreateMask"));
    ASSERT_NE(create, nullptr);
    create->trigger();
    // Creating the mask must leave exactly one airway in the scene, and it is this one that the
    // reopened studies are expected to hold.
    ASSERT_EQ(window.GetStudy()->GetActiveGeometry()->GetAirwaysMeasurements().size(), 1u);
    const QString saved = dir.filePath("airway.t3s");
    window.GetAction("Save study as")->trigger();
    Choose(window, saved);
    ASSERT_TRUE(QFileInfo::exists(saved));

    // The order matters for the end of the test: the last pass leaves the tab hidden with the
    // study open, which is the starting point for showing it again.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "tab shown" : "tab hidden");
        ASSERT_TRUE(showTab(shown));
        {
            // Should the window ask to save the study that is open, No lets the opening go on.
            BoxAnswerer boxes({QMessageBox::No});
            window.GetAction("Open study")->trigger();
            Choose(window, saved);
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        // The scene and the volume are fetched anew in each pass because opening the file replaces
        // the study that held the earlier ones.
        Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_EQ(scene->GetAirwaysMeasurements().size(), 1u);
        EXPECT_EQ(scene->IsAirwaysTabActive(), shown);
        // Nothing in the test asks for an analysis after the file is opened, so it has to have run
        // as part of the opening.
        EXPECT_FALSE(scene->GetAirwaysMeasurements()[0]->IsAnalysisNeeded());
        const Tovo::Layers::LayerContainer& volume = window.GetStudy()->GetLayerContainer();
        ASSERT_FALSE(volume.GetMaskSets().empty());
        // With the tab shown the active mask is the first mask set, and with it hidden there is no
        // active mask, although the set itself is in the volume both times.
        EXPECT_EQ(volume.GetActiveMask(), shown ? volume.GetMaskSets()[0] : nullptr);
        EXPECT_FALSE(window.GetAction("Undo")->isEnabled());
    }
    ASSERT_TRUE(showTab(true));
    const Tovo::Layers::LayerContainer& volume = window.GetStudy()->GetLayerContainer();
    // No file is opened between the hidden pass and this check, so the change from no mask to the
    // first set comes from showing the tab alone.
    EXPECT_EQ(volume.GetActiveMask(), volume.GetMaskSets()[0]) << "the mask comes back with the tab";
    EXPECT_TRUE(window.GetStudy()->GetActiveGeometry()->IsAirwaysTabActive());
}

TEST_F(MainWindowStudyFiles, AStudyExtensionInCapitalsOpensAsAStudyOnEveryRoad)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2));
    BoxAnswerer boxes({QMessageBox::Yes});
    window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
    ASSERT_NE(window.GetStudy(), nullptr);
    EXPECT_EQ(window.GetStudy()->GetLayerContainer().GetLayerCount(), 2u) << "the start-up road takes the folder";
    window.GetAction("Save study as")->trigger();
    Choose(window, dir.filePath("case.t3s"));
    // Only the letters' case in the name changes and the content stays that of the saved study, so
    // any difference in opening comes from how the extension is read.
    ASSERT_TRUE(QFile::rename(dir.filePath("case.t3s"), dir.filePath("CASE.T3S")));
    window.GetAction("Close study")->trigger();
    ASSERT_EQ(window.GetStudy(), nullptr);

    window.GetAction("Open study")->trigger();
    Choose(window, dir.filePath("CASE.T3S"));
    ASSERT_NE(window.GetStudy(), nullptr);
    // A DICOM import would come in as a study without a file, so being saved shows that the file
    // was read as a study.
    EXPECT_TRUE(window.GetStudy()->IsSaved());
    EXPECT_TRUE(boxes.titles.isEmpty() || boxes.titles == QStringList{}) << boxes.texts.join('|').toStdString();
}

// Five bad files go through two roads each. The open study is checked by its address and by its
// voxels, since the same object could still have had its contents replaced.
TEST_F(MainWindowStudyFiles, BadFilesEndInOneMessageAndLeaveTheStudyAsItWas)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2));
    const QString refused = dir.filePath("refused");
    ASSERT_TRUE(QDir().mkpath(refused));
    // MPEG-2 video: a transfer syntax the program does not decode.
    ASSERT_TRUE(WriteSeries(refused, "1.2.840.10008.1.2.4.100", 1));
    {
        BoxAnswerer boxes({QMessageBox::Yes});
        window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    {
        // Once the study is saved it has no changes to ask about, so the loading error can be the
        // only box when a bad file is opened over it.
        BoxAnswerer boxes;
        window.GetAction("Save study as")->trigger();
        Choose(window, dir.filePath("good.t3s"));
    }
    QFile good(dir.filePath("good.t3s"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The sound file in full, from which the damaged case takes the first half.
    const QByteArray bytes = good.readAll();
    // Writes the content and returns the full path. The file is closed when the lambda returns, so
    // everything is on disk before the path is used. The check is not a fatal one because gtest's
    // fatal checks need a function that returns void.
    const auto write = [this](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return dir.filePath(name);
    };
    const Tovo::Studies::Study* current = window.GetStudy();
    // A copy, since the pointer above would show later contents and not those from before the bad
    // files.
    const std::vector<std::uint16_t> voxels = Voxels(*current);

    const struct
    {
        const char* name;
        QString path;
        const char* message;
    } cases[] = {
        {"damaged study", write("damaged.t3s", bytes.left(bytes.size() / 2)), "Error during loading study file"},
        {"zero-byte study", write("zero.t3s", QByteArray()), "Error during loading study file"},
        {"zero-byte file", write("zero.bin", QByteArray()), "Selected file is not valid DICOM file"},
        {"text file", write("notes.txt", "not a scan\n"), "Selected file is not valid DICOM file"},
        {"refused transfer syntax", refused + "/s0.dcm", "Error during loading DICOM file(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int road = 0; road < 2; ++road) {
            SCOPED_TRACE(road == 0 ? "Load file" : "start-up");
            BoxAnswerer boxes;
            if (road == 0) {
                window.GetAction("Open study")->trigger();
                Choose(window, c.path);
            } else {
                window.OpenStudyAtStartup(c.path.toStdWString());
            }
            // The exact list means one message, neither none nor two. It is fatal because first()
            // on the next line needs an entry.
            ASSERT_EQ(boxes.titles, QStringList{"Loading error"});
            // Only the beginning is compared, so the message may go on with details of the file.
            EXPECT_TRUE(boxes.texts.first().startsWith(c.message)) << boxes.texts.first().toStdString();
            EXPECT_EQ(window.GetStudy(), current);
            EXPECT_EQ(Voxels(*window.GetStudy()), voxels);
        }
    }
}

TEST_F(MainWindowStudyFiles, ASeriesWithATruncatedFileIsLoadedAfterTheBrokenFilesWarning)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series));
    // The fourth slice loses the last 100 of its 384 bytes of pixels.
    QFile cut(series + "/s3.dcm");
    // A slice has 192 samples of two bytes, 384 bytes, and the pixels are the last thing in the
    // file. The header still announces 384 bytes while only 284 follow.
    ASSERT_TRUE(cut.resize(cut.size() - 100));
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "Load file" : "start-up");
        {
            BoxAnswerer boxes({QMessageBox::Yes});
            if (road == 0)
                OpenSeries(series);
            else
                window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
            // The last box is taken instead of the whole list because the question about the
            // folder can come before the warning.
            EXPECT_EQ(boxes.titles.last(), "Loading warning");
            EXPECT_EQ(boxes.texts.last(), "1 files are broken and have been replaced.");
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        const Tovo::Studies::Study& study = *window.GetStudy();
        EXPECT_EQ(study.GetBrokenFileCount(), 1);
        // The broken slice stays in its place as zeros; the five others are there as written.
        const std::vector<std::uint16_t> voxels = Voxels(study);
        ASSERT_EQ(voxels.size(), 6u * 192u);
        int zeroSlices = 0;
        // Each slice is tested as its own run of 192 values, and the true or false of all_of adds
        // 1 or 0. A sound slice cannot be counted: slice k holds 40 k + 3 i, which is zero only
        // for the first sample of slice 0.
        for (int k = 0; k < 6; ++k)
            zeroSlices += std::all_of(voxels.begin() + 192 * k, voxels.begin() + 192 * (k + 1),
                                      [](std::uint16_t v) { return v == 0; });
        EXPECT_EQ(zeroSlices, 1);
        // The broken file is left out of the names although its layer stays, so names and layers
        // differ in number here: 5 against 6.
        EXPECT_EQ(study.GetLayerContainer().GetFileNames().size(), 5u);
        // The chosen file's scan description (the patient named in words) becomes the study's.
        EXPECT_NE(study.GetScanDescription().find(" - Doe John\n"), std::string::npos) << study.GetScanDescription();
        SaveScreenshot(window, "study_road_broken_files.png");
    }
}

// A study whose attached file and picture note cannot be read (tests/studies/picture_chunks.py's
// damaged file) opens with one message naming them, and the window's save writes both records back
// as they were stored (read by the independent chunk walk of tests/studies/study_file.py).
TEST_F(MainWindowStudyFiles, AStudyWithUnreadableRecordsSaysSoAndSavesThemBack)
{
    QImage photo(16, 12, QImage::Format_RGB32);
    photo.fill(QColor(200, 40, 40));
    const QString jpeg = dir.filePath("photo.jpg");
    ASSERT_TRUE(photo.save(jpeg, "JPG"));
    const QString path = dir.filePath("damaged records.t3s");
    const QString scripts = Tovo::Test::SourceDir() + "/tests/studies/";
    ASSERT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                      {scripts + "picture_chunks.py", "write", "damaged", path, jpeg}),
              0);
    // Runs the chunk walk on a file and returns its output with one record to a line. A failed run
    // is reported but still returns what was printed, so callers check the number of lines before
    // indexing.
    const auto walk = [&scripts](const QString& file) {
        QByteArray out;
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {scripts + "study_file.py", "walk", file}, &out), 0);
        return out.split('\n');
    };
    // The script's order: names, scene start, two pictures, the over-long attached file, a sound
    // one, the note of picture 5, a region note.
    const QList<QByteArray> original = walk(path);
    ASSERT_GE(original.size(), 8);
    // Copies of the two lines. The prefixes checked next guard the fixed positions 5 and 7: if the
    // script's order changed, the test would stop here and not follow the wrong records.
    const QByteArray unreadFile = original[5], unreadNote = original[7];
    ASSERT_TRUE(unreadFile.startsWith("1 610 ")) << unreadFile.constData();
    ASSERT_TRUE(unreadNote.startsWith("1 604 ")) << unreadNote.constData();
    {
        BoxAnswerer boxes;
        window.GetAction("Open study")->trigger();
        Choose(window, path);
        // The message is waited for because it need not be there yet when Choose returns. The
        // answerer must stay alive for that long.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return boxes.titles.contains("Damaged study records"); }))
            << boxes.titles.join('|').toStdString();
        EXPECT_EQ(boxes.titles.count("Damaged study records"), 1);
        // Titles and texts are recorded side by side, so the position of the title gives the text
        // of the same box.
        const QString told = boxes.texts[boxes.titles.indexOf("Damaged study records")];
        EXPECT_TRUE(told.contains("1 picture note(s), 1 attached file(s)")) << told.toStdString();
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    // The save below names no file, so it goes to the path the study remembers. This check makes
    // sure that it is the one walked afterwards.
    ASSERT_EQ(QString::fromStdWString(window.GetStudy()->GetStudyPath()), path);
    {
        BoxAnswerer boxes;
        window.GetAction("Save study")->trigger();
        EXPECT_FALSE(boxes.titles.contains("Saving error"));
    }
    const QList<QByteArray> saved = walk(path);
    // The whole line must match, and a count of 1 rules out both a lost record and one written
    // twice.
    EXPECT_EQ(saved.count(unreadFile), 1);
    EXPECT_EQ(saved.count(unreadNote), 1);
}

TEST_F(MainWindowStudyFiles, AStudyWithoutVolumeAndScenesIsSavedAndOpenedAgain)
{
    BoxAnswerer boxes;
    // The study is handed to the window by plain pointer, and the test neither keeps nor deletes
    // it.
    window.RefreshAfterStudyChange(new Tovo::Studies::Study(false), true);
    window.GetAction("Save study")->trigger();
    Choose(window, dir.filePath("empty"));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("empty.t3s")));
    // Boxes from the steps before may already be recorded. Remembering their number lets the check
    // after loading look only at those that came later.
    const int asked = boxes.titles.size();
    window.LoadStudyFile(dir.filePath("empty.t3s").toStdWString());
    EXPECT_EQ(boxes.titles.mid(asked), QStringList()) << boxes.texts.join('|').toStdString();
    ASSERT_NE(window.GetStudy(), nullptr);
    EXPECT_TRUE(window.GetStudy()->IsLoaded());
    // Zero layers has to come back as zero layers with the study still counting as loaded, so an
    // empty volume is no loading failure.
    EXPECT_EQ(window.GetStudy()->GetLayerContainer().GetLayerCount(), 0u);
}

TEST_F(MainWindowStudyFiles, SaveStudyAsProposesTheCaseRecordsName)
{
    const struct
    {
        const char* name;
        const wchar_t* record; // null: the study has no case record
        // The name the dialog must offer. Each colon turns into an underscore and the blanks stay,
        // so "Berg: 14:30" gives "Berg_ 14_30" before the extension.
        const char* proposed;
    } cases[] = {
        {"no case record", nullptr, "study.t3s"},
        {"case record", L"Anna Berg", "Anna Berg.t3s"},
        {"colons in the record's name", L"Berg: 14:30", "Berg_ 14_30.t3s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* study = new Tovo::Studies::Study(true);
        // The record is set before the window receives the study. With a null entry the study
        // keeps no record at all, which is not the same as a record with an empty name.
        if (c.record) {
            Tovo::Studies::ClientAccount account;
            account.displayName = c.record;
            study->SetClientAccount(account);
        }
        {
            BoxAnswerer boxes;
            window.RefreshAfterStudyChange(study, true);
        }
        window.GetAction("Save study as")->trigger();
        QFileDialog* dialog = OpenFileDialog(window);
        ASSERT_NE(dialog, nullptr);
        // "fileNameEdit" is the object name of the name field inside Qt's own file dialog. A
        // native dialog of the platform has no such child, so this works only with the Qt one.
        const QLineEdit* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), c.proposed);
        // Closed without saving, so that the next case finds its own dialog and not this one.
        dialog->reject();
    }
}

TEST_F(MainWindowStudyFiles, ABrokenMeshEndsInOneMessageAndLeavesTheSceneAndHistoryAsTheyWere)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2));
    ASSERT_TRUE(WriteJaw(dir.filePath("jaw.stl")));
    QFile jaw(dir.filePath("jaw.stl"));
    ASSERT_TRUE(jaw.open(QIODevice::ReadOnly));
    QByteArray wrongCount = jaw.readAll();
    // A binary STL starts with 80 bytes of header followed by the triangle count as four little
    // endian bytes, so index 80 is the count's lowest byte, changed from 8 to 9. With 50 bytes a
    // triangle the file should have 84 + 450 = 534 bytes and has 484, hence the 50 bytes in the
    // expected message.
    wrongCount[80] = 9; // the header claims one triangle more than the file holds
    const auto write = [this](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return dir.filePath(name);
    };
    {
        BoxAnswerer boxes({QMessageBox::Yes});
        window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    // An STL file that breaks the format's size rule is named for its fault as soon as it is
    // chosen; a file that fails in its reader ends in the import's message after the options.
    const struct {
        QString path;
        const char* message;
        // True when the file passes the check made on choosing, so that the import options are
        // gone through before the reader fails.
        bool options;
    } cases[] = {
        {write("wrong_count.stl", wrongCount), "The file is 50 bytes short of its 9 triangles.", false},
        {write("zero.stl", QByteArray()), "The file is empty.", false},
        {write("faces_only.obj", "o only faces\nf 1 2 3\n"), "Error during importing 3D model file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        BoxAnswerer boxes;
        if (c.options) {
            ImportMandible(window, c.path);
        } else {
            // The steps are taken one by one here, stopping after the file is chosen, so that the
            // absence of the options dialog can be checked.
            window.GetAction("Import mandible 3D model file")->trigger();
            Choose(window, c.path);
            const auto* options = window.findChild<Tovo::Components::STLImportDialog*>();
            // A dialog that was never created and one that exists but is hidden both count as not
            // asked for.
            EXPECT_TRUE(!options || !options->isVisible()) << "the options were asked for";
        }
        EXPECT_EQ(boxes.titles, QStringList{"Loading error"});
        // value(0) gives an empty string when no box came up, so the check fails with a message
        // and does not read past the list.
        EXPECT_TRUE(boxes.texts.value(0).startsWith(QString::fromLatin1(c.message))) << boxes.texts.join('|').toStdString();
        EXPECT_TRUE(SceneFaces(*window.GetStudy()).empty());
        // A failed import must not leave a step behind, not even one that would undo nothing.
        EXPECT_FALSE(window.GetAction("Undo")->isEnabled());
    }
}

TEST_F(MainWindowStudyFiles, AModifiedStudyIsGivenUpOnlyAsTheAnswerSays)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2));
    const struct
    {
        const char* name;
        QMessageBox::StandardButton answer;
        // Whether the study is gone after the answer. With Yes and no file it is still open,
        // because the saving waits for a file name.
        bool closed;
        bool saveDialogOpen;
    } cases[] = {
        {"cancel keeps it", QMessageBox::Cancel, false, false},
        {"no drops the changes", QMessageBox::No, true, false},
        {"yes without a file asks for one and stops", QMessageBox::Yes, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            BoxAnswerer boxes({QMessageBox::Yes});
            window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        ASSERT_TRUE(window.GetStudy()->IsModified()) << "an imported series has no file yet";
        // A second answerer with only this case's answer, so the lists checked below hold the
        // close question and nothing from the import.
        BoxAnswerer boxes({c.answer});
        window.GetAction("Close study")->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Modified study"});
        EXPECT_EQ(boxes.texts, QStringList{"Do you want to save study ?"});
        EXPECT_EQ(window.GetStudy() == nullptr, c.closed);
        // Looked for in each case, since Cancel and No must not leave a save dialog open either.
        QFileDialog* dialog = OpenFileDialog(window);
        EXPECT_EQ(dialog != nullptr, c.saveDialogOpen);
        if (dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save study as"));
            // Giving up the dialog keeps it from being found by a later look for an open one.
            dialog->reject();
        }
    }
}

TEST_F(MainWindowStudyFiles, EverySwapOfTheVolumeIsAChangeToSave)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2));
    {
        BoxAnswerer boxes({QMessageBox::Yes});
        window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    window.GetAction("Save study as")->trigger();
    // Gives the study a file and clears its modified state, which is what the first pass of the
    // loop starts from.
    Choose(window, dir.filePath("case.t3s"));
    for (const char* swap :
         {"Swap DICOMs right with left", "Swap DICOMs head with foot", "Swap DICOMs anterior with posterior"}) {
        SCOPED_TRACE(swap);
        // Holds at the start of each pass: the first time through the save above, later through
        // the save that ends the pass before.
        ASSERT_FALSE(window.GetStudy()->IsModified());
        const std::vector<std::uint16_t> before = Voxels(*window.GetStudy());
        window.GetAction(swap)->trigger();
        // The phantom can show each mirroring because its values grow along all three axes: by 3
        // from column to column, by 48 from row to row and by 40 from slice to slice.
        EXPECT_NE(Voxels(*window.GetStudy()), before);
        {
            // Cancel keeps the study open, so the same one goes on to the save and the next swap.
            BoxAnswerer boxes({QMessageBox::Cancel});
            window.GetAction("Close study")->trigger();
            EXPECT_EQ(boxes.titles, QStringList{"Modified study"});
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        // Runs without a dialog because the study has its file by now.
        window.GetAction("Save study")->trigger();
    }
}

// The window title, the import question and both print wizards name the patient in words: the
// title and the question the DICOM person name as it is ordered, the wizards the given names
// first (read after a comma, or after the family name) and then the family name.
TEST_F(MainWindowStudyFiles, TheTitleTheImportQuestionAndThePrintWizardsNameThePatientInWords)
{
    const struct
    {
        const char* dicom;
        const char* shown;
        // The name as the wizards show it, given names, a blank, then the family name. The blank
        // stays when there are no given names, so "Doe" alone is expected as " Doe".
        const char* wizard;
    } cases[] = {
        {"Doe^John", "Doe John", "John Doe"},
        {"Doe^John^Paul^Dr.^Jr.", "Doe John Paul Dr. Jr.", "John Paul Dr. Jr. Doe"},
        {"Doe^^^Dr.", "Doe Dr.", "Dr. Doe"},
        {"Doe^John^^^", "Doe John", "John Doe"},
        {"Doe", "Doe", " Doe"},
        {"Doe,John", "Doe John", "John Doe"},
        {"Doe, John^Paul", "Doe John Paul", "John Paul Doe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dicom);
        // The position in the table names the folder, "0" to "6", so no series mixes with the
        // files of another. It is worked out from the address of the entry, so the loop variable
        // has to stay a reference.
        const QString series = dir.filePath(QString::number(&c - cases));
        ASSERT_TRUE(QDir().mkpath(series));
        ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2, c.dicom));
        {
            // The study before is not saved; of the series only the file chosen is read.
            BoxAnswerer boxes({QMessageBox::No, QMessageBox::No});
            OpenSeries(series);
            // The question about the series comes last, after any save question for the study
            // before, so back() is the text wanted. The list must not be empty for that.
            ASSERT_FALSE(boxes.texts.isEmpty());
            EXPECT_TRUE(boxes.texts.back().startsWith(QString("Patient: %1\n").arg(c.shown)))
                << boxes.texts.back().toStdString();
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        // The birth date is written into the files as 19700101 and shown with dots between its
        // parts.
        EXPECT_TRUE(window.windowTitle().endsWith(QString(" Patient: %1 (1970.01.01)").arg(c.shown)))
            << window.windowTitle().toStdString();
        // Both wizards are only built and never shown, so the name has to be in the field as soon
        // as the constructor is done.
        const Tovo::Components::DICOMPrintWizard dicomWizard(window.GetStudy(), &window);
        const Tovo::Components::PrintWizard printWizard(window.GetStudy(), &window);
        for (const QDialog* wizard : {static_cast<const QDialog*>(&dicomWizard), static_cast<const QDialog*>(&printWizard)})
            EXPECT_EQ(wizard->findChild<QLineEdit*>("nameEdit")->text(), QString(c.wizard));
    }
}

TEST_F(MainWindowStudyFiles, ActionStatesFollowTheStudy)
{
    const QString series = dir.filePath("series");
    ASSERT_TRUE(QDir().mkpath(series));
    ASSERT_TRUE(WriteSeries(series, "1.2.840.10008.1.2.1", 2));
    // The values are the column numbers of the table below, so their order and the order of its
    // three flags belong together. StateCount is no state but the number of columns.
    enum State { NoStudy, Normal, Comparison, StateCount };
    // Enabled by the state rules; a command not built yet stays disabled all the same.
    const struct
    {
        const char* key;
        // What the rules say for no study, a normal study and a comparison, in that order.
        // "Occlusion view" {true, true, false} is thus off only in a comparison.
        bool enabled[StateCount];
    } rules[] = {
        {"Close study", {false, true, true}},
        {"Save study", {false, true, true}},
        {"Save study as", {false, true, true}},
        {"Export", {false, true, true}},
        {"Save model file", {false, false, false}},
        {"Lock study", {false, true, true}},
        {"Occlusion view", {true, true, false}},
        {"Import 3D model file", {false, true, false}},
        {"Replace model file", {false, true, false}},
        {"Open next model", {false, true, false}},
        {"Manage models", {false, true, false}},
        {"Superimpose models", {false, true, false}},
        {"Cancel superimposition", {false, false, false}},
        {"Swap DICOMs right with left", {false, true, false}},
        {"Reference point measurement", {false, true, true}},
        {"Plane to plane measurement", {false, false, false}},
        {"Inverse section", {false, false, false}},
        {"Reset section", {false, false, false}},
        {"Undo", {false, false, false}},
        {"Redo", {false, false, false}},
        {"Clear history", {false, false, false}},
    };
    // Compares each action with its column for the state. A key the window has no action for is
    // passed over, and a wrong state does not stop the loop, so one run reports every row that
    // differs.
    const auto check = [&](State state) {
        for (const auto& rule : rules) {
            QAction* action = window.GetAction(rule.key);
            if (!action)
                continue;
            // Both conditions must hold for an enabled action: a rule of true for a command that
            // IsBuilt denies still expects it to be disabled.
            EXPECT_EQ(action->isEnabled(), rule.enabled[state] && Tovo::Test::IsBuilt(rule.key))
                << rule.key << " in state " << state;
        }
    };
    // Makes the window work out its action states while there is no study, before they are
    // compared.
    window.StudyChanged();
    check(NoStudy);
    EXPECT_EQ(window.windowTitle().contains("Patient"), false);
    {
        BoxAnswerer boxes({QMessageBox::Yes});
        window.OpenStudyAtStartup((series + "/s0.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    check(Normal);
    window.GetStudy()->SetComparison(true);
    // The comparison flag is set on the study directly, so the window is told afterwards to bring
    // its actions in line.
    window.StudyChanged();
    check(Comparison);
    window.GetStudy()->SetComparison(false);
    // The imported series has never been saved, so closing asks, and No lets it go. StudyChanged
    // is not called here: the close itself must bring the actions back to the state without a
    // study.
    BoxAnswerer boxes({QMessageBox::No});
    window.GetAction("Close study")->trigger();
    check(NoStudy);
}

} // namespace

