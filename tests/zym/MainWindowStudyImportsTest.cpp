// Studies made beside the main road, through the window: an X-ray picture calibrated into a slab
// volume, two studies compared, a jaw-motion recording read into the current study, and model
// files tried for the batch segmentation. Failures say why and leave the current study alone.
#include "MainWindow.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"
#include "tovo/zebris/Zebris.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Tovo::Components::ViewPictureWidget;
using Tovo::Studies::Study;

using MainWindowStudyImports = Tovo::Test::ShellFixture;
using Tovo::Test::Button;

/// Clicks the picture of the viewer at the point (picture pixels).
void ClickPicture(ViewPictureWidget& viewer, const QPoint& point)
{
    QTest::mouseClick(viewer.findChild<QScrollArea*>()->widget(), Qt::LeftButton, {}, point);
}

/// Writes a w x h picture, left half dark and right half bright, as a PNG.
QString WritePicture(const QTemporaryDir& dir, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, x < width / 2 ? qRgb(20, 20, 20) : qRgb(220, 220, 220));
    const QString path = dir.filePath("xray.png");
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

/// Chooses the picture with "Import XRay file": the calibration viewer the window shows for it.
ViewPictureWidget* ChooseXRayPicture(MainWindow& window, const QString& path)
{
    Tovo::Test::FileDialogAnswerer files(window, {path});
    window.GetAction("Import XRay file")->trigger();
    EXPECT_TRUE(Tovo::Test::WaitUntil([&files] { return !files.titles.isEmpty(); }));
    EXPECT_EQ(files.titles, QStringList{"Import XRay file"});
    return window.XRayCalibrationViewer();
}

TEST_F(MainWindowStudyImports, CalibratedXRayPictureBecomesASlabStudyAndCancelKeepsTheStudy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WritePicture(dir, 30, 20);
    MainWindow window;
    window.show();

    // Cancelled after the picture was shown: nothing is installed.
    ViewPictureWidget* viewer = ChooseXRayPicture(window, path);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->window()->isVisible());
    EXPECT_EQ(viewer->window()->windowModality(), Qt::ApplicationModal);
    Button(*viewer, "Cancel")->click();
    EXPECT_FALSE(viewer->window()->isVisible());
    EXPECT_EQ(window.GetStudy(), nullptr);

    // Picked 20 pixels apart and called 10 mm: the picture doubles to 4 pixels per millimetre.
    viewer = ChooseXRayPicture(window, path);
    ASSERT_NE(viewer, nullptr);
    QPushButton* calibrate = Button(*viewer, "Calibrate");
    QPushButton* ok = Button(*viewer, "Ok");
    EXPECT_FALSE(calibrate->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    ClickPicture(*viewer, {5, 5});
    ClickPicture(*viewer, {5, 5});
    EXPECT_FALSE(calibrate->isEnabled()) << "two equal points give no length";
    ClickPicture(*viewer, {5, 5});
    EXPECT_FALSE(calibrate->isEnabled()) << "a third pick starts a new pair";
    ClickPicture(*viewer, {25, 5});
    ASSERT_TRUE(calibrate->isEnabled());
    viewer->findChild<QSpinBox*>()->setValue(10);
    calibrate->click();
    EXPECT_EQ(viewer->GetImage().size(), QSize(60, 40));
    EXPECT_EQ(window.GetStudy(), nullptr) << "nothing is installed before OK";
    ASSERT_TRUE(ok->isEnabled());
    {
        Tovo::Test::BoxAnswerer quality;
        ok->click();
        EXPECT_TRUE(quality.titles.isEmpty()) << quality.texts.join('|').toStdString();
    }

    const Study* study = window.GetStudy();
    ASSERT_NE(study, nullptr);
    EXPECT_NE(study->GetActiveGeometry(), nullptr);
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    ASSERT_EQ(volume.GetLayerCount(), 40u);
    for (std::uint32_t i : {0u, 39u})
        EXPECT_EQ(volume.GetLayer(i)->GetHeight(), 60u);
}

// A calibrated picture too wide for a volume layer (80 samples across the slab for every
// picture column) says that the volume could not be built and how large it was; the study
// stays as it was.
TEST_F(MainWindowStudyImports, AVolumeTooLargeToBuildSaysWhatFailed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WritePicture(dir, 30, 20);
    MainWindow window;
    window.show();
    ViewPictureWidget* viewer = ChooseXRayPicture(window, path);
    ASSERT_NE(viewer, nullptr);
    ClickPicture(*viewer, {5, 5});
    ClickPicture(*viewer, {25, 5});
    viewer->findChild<QSpinBox*>()->setValue(5);
    Button(*viewer, "Calibrate")->click();
    ASSERT_TRUE(Button(*viewer, "Ok")->isEnabled());
    // 80 x 26843546 samples are one more than a layer holds (2^31 - 1).
    const int columns = 26843546;
    QImage wide(columns, 1, QImage::Format_RGB32);
    ASSERT_FALSE(wide.isNull());
    wide.fill(qRgb(120, 120, 120));
    viewer->GetPictureWidget()->SetImage(wide);
    Tovo::Test::BoxAnswerer boxes;
    Button(*viewer, "Ok")->click();
    ASSERT_EQ(boxes.titles, QStringList{"Loading error"});
    EXPECT_EQ(boxes.texts.front(), QString("The X-ray volume (%1 x 1 x 80 samples) could not be built from the "
                                           "calibrated picture: it is too large for the memory.")
                                       .arg(columns));
    EXPECT_EQ(window.GetStudy(), nullptr);
}

TEST_F(MainWindowStudyImports, UnreadablePictureSaysSoAndShowsNoViewer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("broken.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG not really");
    file.close();
    MainWindow window;
    window.show();
    Tovo::Test::BoxAnswerer boxes;
    Tovo::Test::FileDialogAnswerer files(window, {path});
    window.GetAction("Import XRay file")->trigger();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return !boxes.titles.isEmpty(); }));
    EXPECT_EQ(boxes.titles, QStringList{"Loading error"});
    EXPECT_TRUE(boxes.texts.join('|').contains("Can not open selected image file"));
    EXPECT_EQ(window.XRayCalibrationViewer(), nullptr);
    EXPECT_EQ(window.GetStudy(), nullptr);
}

TEST_F(MainWindowStudyImports, ViewerMirrorsThePicture)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    ViewPictureWidget viewer(nullptr, false, false);
    viewer.SetAdjustmentsMode(true);
    viewer.SetImage(picture);
    Button(viewer, "Mirror horizontally")->click();
    EXPECT_EQ(viewer.GetImage().pixel(3, 0), qRgb(255, 0, 0));
    Button(viewer, "Mirror vertically")->click();
    EXPECT_EQ(viewer.GetImage().pixel(3, 1), qRgb(255, 0, 0));
}

/// Writes a study file of one visible mandible slab of the given grid; the slab's face count.
int WriteStudy(const QString& base, int columns)
{
    Study study(true);
    Tovo::Geometry::GeometryObject* jaw = study.GetActiveGeometry()->AddGeometryObject(0x10000, L"Mandible");
    Tovo::Test::JawSlab slab;
    slab.height = [](float x, float y) { return 0.1f * x + 0.2f * y; };
    slab.columns = columns;
    slab.rows = 4;
    EXPECT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
    study.SetSavePath(base.toStdWString(), nullptr, false);
    EXPECT_TRUE(study.SaveStudyFile());
    return jaw->GetFaceCount();
}

/// Name and face count of every object of the current study's active scene.
std::vector<std::pair<std::wstring, int>> SceneObjects(const MainWindow& window)
{
    std::vector<std::pair<std::wstring, int>> objects;
    for (const Tovo::Geometry::GeometryObject* object : window.GetStudy()->GetActiveGeometry()->GetObjects())
        objects.emplace_back(object->GetName(), object->GetFaceCount());
    return objects;
}

class MainWindowStudyLoads : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QString extension = '.' + Tovo::ApplicationSettings::Settings::GetStudyExtension();
        first = dir.filePath("first") + extension;
        second = dir.filePath("second") + extension;
        firstFaces = WriteStudy(dir.filePath("first"), 5);
        secondFaces = WriteStudy(dir.filePath("second"), 3);
        ASSERT_NE(firstFaces, secondFaces);
    }
    /// Runs "Open study for comparison" with the file dialogs answered by the paths.
    static QStringList Compare(MainWindow& window, const QStringList& paths)
    {
        Tovo::Test::FileDialogAnswerer files(window, paths);
        window.GetAction("Open study for comparison")->trigger();
        EXPECT_TRUE(Tovo::Test::WaitUntil([&files] { return !files.titles.isEmpty(); }));
        return files.titles;
    }
    QTemporaryDir dir;
    QString first, second;
    int firstFaces = 0, secondFaces = 0;
};

TEST_F(MainWindowStudyLoads, WithoutAStudyTwoFilesAreComparedInTheOrderChosen)
{
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer boxes;
        EXPECT_EQ(Compare(window, {second, first}), (QStringList{"Load study file", "Load study file"}));
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    EXPECT_TRUE(window.GetStudy()->IsComparison());
    using Objects = std::vector<std::pair<std::wstring, int>>;
    EXPECT_EQ(SceneObjects(window), (Objects{{L"First study", secondFaces}, {L"Second study", firstFaces}}));

    // A comparison study open (not saved yet: its changes are given up): two files again;
    // cancelling the second changes nothing.
    const Study* comparison = window.GetStudy();
    Tovo::Test::BoxAnswerer giveUp({QMessageBox::No});
    EXPECT_EQ(Compare(window, {first, QString()}).size(), 2);
    EXPECT_EQ(window.GetStudy(), comparison);
    EXPECT_EQ(giveUp.titles, QStringList{"Modified study"});
}

TEST_F(MainWindowStudyLoads, AnOpenStudyIsComparedWithOneFileAndADamagedFileChangesNothing)
{
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer quality;
        window.LoadStudyFile(first.toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    const QString damaged = dir.filePath("damaged.") + Tovo::ApplicationSettings::Settings::GetStudyExtension();
    ASSERT_TRUE(QFile::copy(second, damaged));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() - 7);
    }
    Tovo::Test::BoxAnswerer boxes;
    const Study* opened = window.GetStudy();
    EXPECT_EQ(Compare(window, {damaged}).size(), 1);
    EXPECT_EQ(boxes.titles, QStringList{"Loading error"});
    EXPECT_TRUE(boxes.texts.join('|').contains("Error during loading study file"));
    EXPECT_EQ(window.GetStudy(), opened);

    EXPECT_EQ(Compare(window, {second}).size(), 1);
    ASSERT_NE(window.GetStudy(), nullptr);
    EXPECT_TRUE(window.GetStudy()->IsComparison());
    using Objects = std::vector<std::pair<std::wstring, int>>;
    EXPECT_EQ(SceneObjects(window), (Objects{{L"First study", firstFaces}, {L"Second study", secondFaces}}));
}

/// A jaw-motion recording of two frames of one examine record (28 numbers a row).
QString WriteRecording(const QTemporaryDir& dir)
{
    QByteArray text;
    for (const char* number : {"0", "1"}) {
        text += number;
        for (int column = 1; column < 28; ++column)
            text += ' ' + QByteArray::number(column);
        text += '\n';
    }
    const QString path = dir.filePath("recording.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

/// Opens the model file as the window's study through "Open model file".
void OpenModelFile(MainWindow& window, const QString& path)
{
    Tovo::Test::FileDialogAnswerer files(window, {path});
    window.GetAction("Open model file")->trigger();
    EXPECT_TRUE(Tovo::Test::WaitUntil([&files] { return !files.titles.isEmpty(); }));
}

class MainWindowJawMotion : public MainWindowStudyLoads, public testing::WithParamInterface<bool>
{
};

// The study opened from a study file, or from a model file (whose loads leave a scratch scene
// behind the shown one).
TEST_P(MainWindowJawMotion, RecordingGoesIntoTheShownSceneAndABadFileSaysSo)
{
    const QString recording = WriteRecording(dir);
    const QString empty = dir.filePath("empty.txt");
    QFile(empty).open(QIODevice::WriteOnly);
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer quality;
        if (GetParam())
            OpenModelFile(window, Tovo::Test::WriteModel(dir, "model.t3m", 3));
        else
            window.LoadStudyFile(first.toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    Tovo::Geometry::Geometry* shown = window.GetStudy()->GetActiveGeometry();
    ASSERT_NE(shown, nullptr);
    QAction* action = window.GetAction("Open articulator file");
    ASSERT_TRUE(action->isEnabled());

    Tovo::Test::BoxAnswerer boxes;
    {
        Tovo::Test::FileDialogAnswerer files(window, {empty});
        action->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return !boxes.titles.isEmpty(); }));
        EXPECT_EQ(files.titles, QStringList{"Open articulator file"});
    }
    EXPECT_EQ(boxes.titles, QStringList{"Loading error"});
    EXPECT_TRUE(boxes.texts.join('|').contains("Error during loading articulator file"));
    EXPECT_EQ(shown->GetZebris(), nullptr);
    EXPECT_FALSE(window.GetStudy()->IsModified());

    {
        Tovo::Test::FileDialogAnswerer files(window, {recording});
        action->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&files] { return !files.titles.isEmpty(); }));
    }
    EXPECT_EQ(boxes.titles.size(), 1);
    EXPECT_EQ(window.GetStudy()->GetActiveGeometry(), shown);
    ASSERT_NE(shown->GetZebris(), nullptr);
    ASSERT_EQ(shown->GetZebris()->GetRecordings().size(), 1u);
    EXPECT_EQ(shown->GetZebris()->GetRecordings()[0].size(), 2u);
    EXPECT_TRUE(window.GetStudy()->IsModified());
}

INSTANTIATE_TEST_SUITE_P(StudyOrModelFile, MainWindowJawMotion, testing::Bool());

TEST_F(MainWindowStudyLoads, ModelFilesForTheBatchWarnWithTheirNameAndKeepTheStudy)
{
    MainWindow window;
    window.show();
    {
        Tovo::Test::BoxAnswerer quality;
        window.LoadStudyFile(first.toStdWString());
    }
    const Study* opened = window.GetStudy();
    ASSERT_NE(opened, nullptr);
    Tovo::Test::BoxAnswerer boxes;
    EXPECT_FALSE(window.OpenModelFileForSegmentation(L""));
    EXPECT_TRUE(boxes.titles.isEmpty());
    // A plain slab model has no teeth to find: automatic segmentation is not possible.
    EXPECT_FALSE(window.OpenModelFileForSegmentation(first.toStdWString()));
    EXPECT_FALSE(window.OpenModelFileForSegmentation(dir.filePath("missing.t3m").toStdWString()));
    ASSERT_TRUE(Tovo::Test::WaitUntil([&boxes] { return boxes.titles.size() >= 2; }));
    EXPECT_EQ(boxes.titles, (QStringList{"Warning", "Loading error"}));
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[0].startsWith(QFileInfo(first).fileName() + ": automatic segmentation is not possible."))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[1].contains("Error during loading model file"));
    EXPECT_EQ(window.GetStudy(), opened);
}

} // namespace
