// The window's imports into a named object ("Load Lego", "Load Model", "Load Set-up"), the
// reference brick of "DICOM validation" and the new empty model, on the sample study (the CT
// series of scripts/make-sample-data.sh and its jaw scan). This edition offers none of them in a
// menu: the cases call the window's slots as an edition that offers them does.
#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Color.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/SliceProjection.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace MainWindowNamedModelsCases {

using Tovo::ApplicationSettings::Settings;
using History::HistoryManager;

class MainWindowNamedModels : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        HistoryManager::GetInstance()->ClearHistory();
    }

    Geometry::Geometry& Scene() { return *window.GetStudy()->GetActiveGeometry(); }

    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (Geometry::GeometryObject* object : Scene().GetObjects())
            names.push_back(object->GetName());
        return names;
    }

    /// The named import of the sample jaw scan under that name, its file dialog answered, on an
    /// empty undo history.
    void ImportNamed(const std::wstring& name)
    {
        HistoryManager::GetInstance()->ClearHistory();
        const std::size_t before = Scene().GetObjects().size();
        FileDialogAnswerer files(window, {sample->filePath("jaw.stl")});
        BoxAnswerer boxes;
        window.Import3DModelFileToNamedActionTriggered(name);
        ASSERT_TRUE(WaitUntil([&] { return HistoryManager::GetInstance()->CanUndo(); }, 20000));
        EXPECT_EQ(files.titles, QStringList{QStringLiteral("Import 3D model file")});
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_GE(Scene().GetObjects().size(), before);
    }

    MainWindow window;
};

// The new object takes its name's colour; only the first earlier object of that name goes, and
// the removal and the import are undone together.
TEST_F(MainWindowNamedModels, ANamedImportReplacesTheFirstObjectOfItsName)
{
    const struct {
        const wchar_t* name;
        int colour;
    } cases[] = {{L"Model", 81}, {L"Lego", 80}, {L"Set-up", 82}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString());
        HistoryManager::GetInstance()->ClearHistory();
        // Two earlier objects of the name: the jaw scan and a wax-up tooth.
        Geometry::GeometryObject* first = Scene().GetObjects().front();
        first->SetName(c.name, false);
        window.AddWaxUpToothFromButton(QStringLiteral("36"));
        Geometry::GeometryObject* second = Scene().GetObjects().back();
        second->SetName(c.name, false);
        HistoryManager::GetInstance()->ClearHistory();
        const std::vector<std::wstring> before = Names();

        ImportNamed(c.name);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<Geometry::GeometryObject*>& objects = Scene().GetObjects();
        EXPECT_EQ(objects.size(), before.size());
        EXPECT_EQ(std::count(objects.begin(), objects.end(), first), 0) << "the first object stayed";
        EXPECT_EQ(std::count(objects.begin(), objects.end(), second), 1) << "the second object went";
        Geometry::GeometryObject* imported = objects.back();
        EXPECT_EQ(imported->GetName(), c.name);
        EXPECT_EQ(imported->GetParameters()->color.ToRGB(), Settings::Instance().GetColor(c.colour).ToRGB());

        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "more than one undo step";
        EXPECT_EQ(Names(), before);
        EXPECT_EQ(std::count(Scene().GetObjects().begin(), Scene().GetObjects().end(), first), 1);
        // The next case starts from the jaw scan alone.
        HistoryManager::GetInstance()->ClearHistory();
        Scene().RemoveObjectById(second->GetObjectId(), nullptr);
        HistoryManager::GetInstance()->ClearHistory();
    }
}

// A file that does not import leaves the earlier object of the name in the scene, with nothing to
// undo.
TEST_F(MainWindowNamedModels, AFailedNamedImportKeepsTheEarlierObject)
{
    Geometry::GeometryObject* jaw = Scene().GetObjects().front();
    jaw->SetName(L"Model", false);
    HistoryManager::GetInstance()->ClearHistory();
    const std::vector<std::wstring> before = Names();
    const QString empty = scratch.filePath(QStringLiteral("empty.stl"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogAnswerer files(window, {empty});
    BoxAnswerer boxes;
    window.Import3DModelFileToNamedActionTriggered(L"Model");
    // The failure is told, and the import has ended: no box, no progress showing.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !boxes.titles.isEmpty() && QApplication::activeModalWidget() == nullptr &&
                   !(window.GetProgressDialog() && window.GetProgressDialog()->isVisible());
        },
        20000));
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Loading error")}) << boxes.texts.join('|').toStdString();
    EXPECT_EQ(Names(), before) << boxes.texts.join('|').toStdString();
    EXPECT_EQ(Scene().GetObjects().front(), jaw) << "the earlier object is gone";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// The brick is placed at the centre of the volume in its colour and made current, as one undo
// step; asked for again, the brick there is made current and nothing is imported. An upper-jaw
// order turns it over.
TEST_F(MainWindowNamedModels, TheReferenceBrickStandsAtTheCentreOfTheVolume)
{
    HistoryManager::GetInstance()->ClearHistory();
    const std::size_t before = Scene().GetObjects().size();
    window.LoadBrick3DModel();
    ASSERT_EQ(Scene().GetObjects().size(), before + 1);
    Geometry::GeometryObject* brick = Scene().GetObjects().back();
    EXPECT_EQ(brick->GetName(), L"brick");
    EXPECT_GT(brick->GetFaceCount(), 0);
    EXPECT_EQ(brick->GetParameters()->color.ToRGB(), Math::Color(0.678f, 0.847f, 0.902f, 1.0f).ToRGB());
    EXPECT_EQ(Scene().GetCurrentGeometryObject(), brick);
    // The box is centred on its origin: placed, its origin shows at the section's centre.
    const Math::Matrix placed = Scene().GetObjectSceneMatrix(brick->GetObjectId());
    const Math::Point centre = Tovo::Utils::FlippedXZ(Math::Point().Transform(placed));
    const Math::Point expected = window.GetStudy()->GetLayerContainer().GetSectionCenter(1.0f, false);
    EXPECT_NEAR(centre.x, expected.x, 1e-3f);
    EXPECT_NEAR(centre.y, expected.y, 1e-3f);
    EXPECT_NEAR(centre.z, expected.z, 1e-3f);
    const Math::Point up = Math::Point(0.0f, 1.0f, 0.0f).Transform(placed) - Math::Point().Transform(placed);
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());

    Scene().SelectItemById(Scene().GetObjects().front()->GetObjectId());
    window.LoadBrick3DModel();
    EXPECT_EQ(Scene().GetObjects().size(), before + 1) << "a second brick";
    EXPECT_EQ(Scene().GetCurrentGeometryObject(), brick);

    // The brick and its selection are one step (the second call recorded only a selection).
    HistoryManager::GetInstance()->Undo();
    HistoryManager::GetInstance()->Undo();
    HistoryManager::GetInstance()->Undo();
    ASSERT_EQ(Scene().GetObjects().size(), before);
    HistoryManager::GetInstance()->ClearHistory();
    Studies::ClientAccount account;
    account.jaw = L"UJ";
    window.GetStudy()->SetClientAccount(account);
    window.LoadBrick3DModel();
    ASSERT_EQ(Scene().GetObjects().size(), before + 1);
    const Math::Matrix turned = Scene().GetObjectSceneMatrix(Scene().GetObjects().back()->GetObjectId());
    const Math::Point turnedUp = Math::Point(0.0f, 1.0f, 0.0f).Transform(turned) - Math::Point().Transform(turned);
    EXPECT_NEAR(turnedUp.x, -up.x, 1e-4f);
    EXPECT_NEAR(turnedUp.y, -up.y, 1e-4f);
    EXPECT_NEAR(turnedUp.z, -up.z, 1e-4f);

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetObjects().size(), before);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "the brick is more than one undo step";
}

// "New model" gives a study of one empty model, marked as such; cancelled at the save question,
// the study stays.
TEST_F(MainWindowNamedModels, ANewModelIsOneEmptySceneInANewStudy)
{
    Studies::Study* sampleStudy = window.GetStudy();
    sampleStudy->NotifyModified();
    {
        BoxAnswerer boxes({QMessageBox::Cancel});
        window.NewModelFileActionTrigered();
        EXPECT_EQ(boxes.titles.size(), 1);
    }
    ASSERT_EQ(window.GetStudy(), sampleStudy);

    {
        BoxAnswerer boxes({QMessageBox::No});
        window.NewModelFileActionTrigered();
    }
    Studies::Study* study = window.GetStudy();
    ASSERT_NE(study, nullptr);
    ASSERT_NE(study, sampleStudy);
    EXPECT_TRUE(study->IsZeroModel());
    ASSERT_EQ(study->GetGeometryCount(), 1u);
    ASSERT_NE(study->GetActiveGeometry(), nullptr);
    EXPECT_EQ(study->GetActiveGeometry()->GetName(), L"New model");
    EXPECT_TRUE(study->GetActiveGeometry()->GetObjects().empty());
    // An empty model has nothing to measure.
    EXPECT_FALSE(window.findChild<Components::MeasurementsTabWidget*>()->isEnabled());
    EXPECT_TRUE(window.GetAction("Close study")->isEnabled());
}

// A new model saved and opened again is still a new model: the file keeps the mark, and the
// Measurements tab stays off.
TEST_F(MainWindowNamedModels, ANewModelIsOneStillWhenItIsSavedAndOpenedAgain)
{
    {
        BoxAnswerer boxes({QMessageBox::No});
        window.NewModelFileActionTrigered();
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    ASSERT_TRUE(window.GetStudy()->IsZeroModel());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    window.GetAction("Save study")->trigger();
    Choose(window, dir.filePath("empty model"));
    const QString saved = dir.filePath("empty model.t3s");
    ASSERT_TRUE(QFileInfo::exists(saved));
    {
        BoxAnswerer boxes;
        window.OpenStudyAtStartup(saved.toStdWString());
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    Studies::Study* reopened = window.GetStudy();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetStudyPath(), saved.toStdWString());
    EXPECT_TRUE(reopened->IsZeroModel());
    ASSERT_NE(reopened->GetActiveGeometry(), nullptr);
    EXPECT_EQ(reopened->GetActiveGeometry()->GetName(), L"New model");
    EXPECT_FALSE(window.findChild<Components::MeasurementsTabWidget*>()->isEnabled());
}

} // namespace MainWindowNamedModelsCases
} // namespace Tovo::Test
