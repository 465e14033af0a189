// The real window as the listener of the change notifier and as the observer of its study: the
// refreshes that an undone edit sends reach it, and what a scene asks of the views (the camera,
// the jaws, the width of its label texts) reaches the current layout.
#include "MainWindow.h"
#include "tests/support/DoubleClick.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/ChangeNotifier.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tovo::Components::BaseViewWidget;
using Tovo::Math::Point;
using Tovo::Math::Vector;

class MainWindowStudyRequests : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(sample.isValid());
        ASSERT_TRUE(Tovo::Test::CopySampleData(sample.path()));
        window.resize(1200, 900);
        window.show();
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
        ASSERT_NE(window.GetStudy()->GetActiveGeometry(), nullptr);
    }

    Tovo::Geometry::Geometry& Scene() { return *window.GetStudy()->GetActiveGeometry(); }

    /// The focused 3D view's camera of the current layout.
    void Camera(Point& pan, Vector& angles, float& zoom) const
    {
        window.CurrentView()->GetFocusedViewState(pan, angles, zoom);
    }

    QTemporaryDir sample;
    MainWindow window;
};

TEST_F(MainWindowStudyRequests, TheWindowListensToTheChangeNotifierWhileItLives)
{
    EXPECT_EQ(Tovo::History::ChangeNotifier::GetInstance()->listener, &window);
    {
        MainWindow second;
        EXPECT_EQ(Tovo::History::ChangeNotifier::GetInstance()->listener, &second);
    }
    EXPECT_EQ(Tovo::History::ChangeNotifier::GetInstance()->listener, nullptr)
        << "a window that is gone must not be called";
}

// A model import undone from outside the window's Undo command (as the undo of a tab does) sends
// its refreshes through the notifier: the object goes and the window's commands follow.
TEST_F(MainWindowStudyRequests, AnUndoneImportRefreshesTheWindowThroughTheNotifier)
{
    const std::size_t before = Scene().GetObjects().size();
    window.GetAction("Import 3D model file")->trigger();
    QFileDialog* files = nullptr;
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return (files = Tovo::Test::OpenFileDialog(window)) != nullptr; }));
    Tovo::Test::AcceptPath(*files, sample.filePath("jaw.stl"));
    auto* options = window.findChild<Tovo::Components::STLImportDialog*>();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return options && options->isVisible(); }));
    options->OkPushButtonClickedSlot();
    ASSERT_EQ(Scene().GetObjects().size(), before + 1);
    ASSERT_FALSE(window.GetAction("Redo")->isEnabled());

    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Scene().GetObjects().size(), before);
    EXPECT_TRUE(window.GetAction("Redo")->isEnabled()) << "the window did not hear of the undone import";
    Tovo::History::HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Scene().GetObjects().size(), before + 1);
    EXPECT_FALSE(window.GetAction("Redo")->isEnabled());
}

// The camera a scene asks for moves the current layout's 3D view; a fitted request and a request
// for a view of the layout take 1.5 times the zoom in perspective. The jaws a scene hides are
// hidden in the view.
TEST_F(MainWindowStudyRequests, ASceneMovesTheCameraAndChoosesTheJawsOfTheRealView)
{
    window.GetAction("One view")->trigger();
    BaseViewWidget* layout = window.CurrentView();
    ASSERT_NE(layout->GetFocusedGLWidget(), nullptr);

    Scene().SetViewCamera(Point(4, -2, 1), Point(10, 20, 30), 0.8f, nullptr);
    Point pan;
    Vector angles;
    float zoom = 0;
    Camera(pan, angles, zoom);
    EXPECT_FLOAT_EQ(pan.x, 4);
    EXPECT_FLOAT_EQ(pan.y, -2);
    EXPECT_FLOAT_EQ(angles.x, 10);
    EXPECT_FLOAT_EQ(angles.z, 30);
    EXPECT_FLOAT_EQ(zoom, 0.8f);

    Point centre;
    Point rotation;
    float asked = 0;
    Scene().GetViewCamera(&centre, &rotation, &asked);
    EXPECT_FLOAT_EQ(centre.x, 4);
    EXPECT_FLOAT_EQ(rotation.y, 20);
    EXPECT_FLOAT_EQ(asked, 0.8f);

    for (const bool perspective : {false, true}) {
        if (layout->IsPerspective() != perspective)
            window.GetAction("Perspective view")->trigger();
        ASSERT_EQ(layout->IsPerspective(), perspective);
        Scene().SetViewCameraFit(Point(0, 0, 0), Point(90, 180, -90), 0.6f, nullptr);
        Camera(pan, angles, zoom);
        EXPECT_FLOAT_EQ(zoom, perspective ? 0.9f : 0.6f) << "perspective " << perspective;
        Scene().SetViewCameraOfView(Point(0, 0, 0), Point(0, 90, 0), 0.4f, 0, nullptr);
        Camera(pan, angles, zoom);
        EXPECT_FLOAT_EQ(zoom, perspective ? 0.6f : 0.4f) << "view 0 of the layout, perspective " << perspective;
    }

    Scene().SetViewJaws(false, true, nullptr);
    EXPECT_FALSE(layout->IsFocusedMaxillaVisible());
    EXPECT_TRUE(layout->IsFocusedMandibleVisible());
    Scene().SetViewJaws(true, false, nullptr);
    EXPECT_TRUE(layout->IsFocusedMaxillaVisible());
    EXPECT_FALSE(layout->IsFocusedMandibleVisible());
}

// A region note measures its lines through the window: its box is as wide as its longest line.
TEST_F(MainWindowStudyRequests, ARegionNoteBoxIsAsWideAsItsLongestLine)
{
    Tovo::Notes::RegionNote shortNote(&Scene());
    shortNote.SetTextAndDate(L"Root", 2024, 5, 1, false);
    shortNote.UpdateLayout();
    Tovo::Notes::RegionNote longNote(&Scene());
    longNote.SetTextAndDate(L"Root canal of 36\nlonger second line of the note", 2024, 5, 1, false);
    longNote.UpdateLayout();
    EXPECT_GT(shortNote.GetBoxWidth(), 10);
    EXPECT_GT(longNote.GetBoxWidth(), 3 * shortNote.GetBoxWidth());
    EXPECT_GT(longNote.GetBoxHeight(), shortNote.GetBoxHeight());
}

// The implant a scene makes current (as the implants tab's list does) centres the slices of the
// DICOM layout on its body; an implant made current without telling the views leaves them.
TEST_F(MainWindowStudyRequests, TheSlicesFollowTheImplantTheSceneMakesCurrent)
{
    Tovo::Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 1.5});
    for (const Point& at : {Point(-8, 4, 2), Point(9, -5, -3)}) {
        Tovo::Math::Matrix placement;
        placement.Translate(at.x, at.y, at.z);
        ASSERT_TRUE(Scene().CreateImplant(&entry, placement));
    }
    const Tovo::Layers::LayerContainerParameters& volume = window.GetStudy()->GetLayerContainer().GetParameters();
    const auto bodyCentre = [&](int index) {
        const Tovo::Implants::Implant* implant = Scene().GetImplants()[static_cast<std::size_t>(index)];
        return implant->GetBoundingBox().GetCenter().Transform(Scene().GetItemMatrix(implant));
    };
    // The implant made last is the current one.
    ASSERT_EQ(Scene().GetCurrentImplant(), Scene().GetImplants().back());
    for (const int index : {0, 1}) {
        Scene().SetActiveImplantIndex(index, nullptr, true);
        const Point centre = volume.GetSection(false).m_Center;
        const Point body = bodyCentre(index);
        EXPECT_NEAR(centre.x, body.x, 1e-3f) << "implant " << index;
        EXPECT_NEAR(centre.y, body.y, 1e-3f) << "implant " << index;
        EXPECT_NEAR(centre.z, body.z, 1e-3f) << "implant " << index;
    }
    const Point kept = volume.GetSection(false).m_Center;
    Scene().SetActiveImplantIndex(0, nullptr, false);
    EXPECT_FLOAT_EQ(volume.GetSection(false).m_Center.x, kept.x);
    EXPECT_FLOAT_EQ(volume.GetSection(false).m_Center.z, kept.z);
}

// A double click on an implant in the 3D view of the DICOM layout makes it current and brings
// the slices onto it, as choosing it on a slice does.
TEST_F(MainWindowStudyRequests, AnImplantDoubleClickedInTheDICOMLayouts3DViewBringsTheSlicesOntoIt)
{
    auto* layout = window.findChild<Tovo::Components::DICOMViewWidget*>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(window.CurrentView(), layout);
    Tovo::Components::GLWidget* view = layout->GetGLView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    Tovo::Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 1.5});
    for (const Point& at : {Point(-8, 4, 2), Point(9, -5, -3)}) {
        Tovo::Math::Matrix placement;
        placement.Translate(at.x, at.y, at.z);
        ASSERT_TRUE(Scene().CreateImplant(&entry, placement));
    }
    Tovo::Implants::Implant* clicked = Scene().GetImplants().front();
    Tovo::Implants::Implant* other = Scene().GetImplants().back();
    // The slices stand on the other implant first (the one made last is current already).
    Scene().SetActiveImplantIndex(0, nullptr, true);
    Scene().SetActiveImplantIndex(1, nullptr, true);
    const auto origin = [&](const Tovo::Implants::Implant* implant) {
        return Point().Transform(Scene().GetItemMatrix(implant));
    };
    const auto section = [&] { return window.GetStudy()->GetLayerContainer().GetParameters().GetSection(false).m_Center; };
    const auto nearer = [&](const Tovo::Implants::Implant* implant, const Tovo::Implants::Implant* than) {
        return (section() - origin(implant)).Length() < (section() - origin(than)).Length();
    };
    ASSERT_TRUE(nearer(other, clicked));

    // Where the view draws the middle of the clicked implant's body.
    Tovo::Math::Matrix m;
    view->GetViewMatrix(m, true, true, true);
    const Point body = clicked->GetBoundingBox().GetCenter().Transform(Scene().GetItemMatrix(clicked)).Transform(m);
    const QPoint pixel(static_cast<int>(std::lround((body.x + 1.0f) * 0.5f * view->width())),
                       static_cast<int>(std::lround((1.0f - body.y) * 0.5f * view->height())));
    ASSERT_TRUE(view->rect().contains(pixel)) << pixel.x() << ", " << pixel.y();
    Tovo::Test::DoubleClick(view, pixel);

    EXPECT_EQ(Scene().GetCurrentImplant(), clicked);
    EXPECT_TRUE(nearer(clicked, other));
}

// An information a scene gives the user comes in a box over the window.
TEST_F(MainWindowStudyRequests, ASceneInformationIsShownInABox)
{
    Tovo::Test::BoxAnswerer boxes;
    Scene().ShowInformation("Suspicious points", "Three points lie far from the surface.");
    ASSERT_EQ(boxes.titles, QStringList({"Suspicious points"}));
    EXPECT_EQ(boxes.texts, QStringList({"Three points lie far from the surface."}));
}

} // namespace
