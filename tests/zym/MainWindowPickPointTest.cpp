// The pick-point view mode in the real window on the sample study (series and jaw): the "Pick
// point" action is enabled only while the focused view of the shown layout can take a point in
// the scene's pick mode (a table over the layouts, their focused views and the Measurements tab's
// pick tools), and once chosen a left click picks as a right click does: two left clicks with the
// 2D guide tool make a guide through the clicked places, drawn there in green.
#include "MainWindow.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace PickPointTest {

using Tovo::Components::BaseViewWidget;
using Tovo::Test::GreenNear;
using Tovo::Components::GLWidget;

class MainWindowPickPoint : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        OpenSampleWithJaw(window);
        if (HasFatalFailure())
            return;
        scene = window.GetStudy()->GetActiveGeometry();
        window.GetAction("One view")->trigger();
        tab = ShowMeasurementsTab(window);
        ASSERT_NE(tab, nullptr);
        pickPoint = window.GetAction("Pick point");
        ASSERT_NE(pickPoint, nullptr);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Triggers the Measurements tab's tool action with the object name, as its button does.
    void Tool(const char* name)
    {
        auto* action = tab->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Components::MeasurementsTabWidget* tab = nullptr;
    QAction* pickPoint = nullptr;
};

/// The focused view of a case: the layout's 3D view or one of its slice views, focused by a
/// middle-button click into its middle (a pan without a drag: the view stays as it is).
using Focus = std::function<void(BaseViewWidget&)>;

void FocusAt(BaseViewWidget& layout, Tovo::Components::ImageWidget* view)
{
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
    ASSERT_EQ(layout.GetFocusedImageWidget(), view);
}

TEST_F(MainWindowPickPoint, TheActionIsEnabledWhereTheFocusedViewTakesAPointInThePickMode)
{
    const Focus glView = [](BaseViewWidget& layout) {
        GLWidget* view = layout.findChild<GLWidget*>();
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(view, Qt::MiddleButton, {}, view->rect().center());
        ASSERT_EQ(layout.GetFocusedGLWidget(), view);
    };
    const Focus dicomAxial = [](BaseViewWidget& layout) {
        FocusAt(layout, static_cast<Tovo::Components::DICOMViewWidget&>(layout).GetAxialView());
    };
    const Focus panoramicAxial = [](BaseViewWidget& layout) {
        FocusAt(layout, static_cast<Tovo::Components::PanoramicViewWidget&>(layout).GetAxialView());
    };
    const Focus panoramicImage = [](BaseViewWidget& layout) {
        FocusAt(layout, static_cast<Tovo::Components::PanoramicViewWidget&>(layout).GetPanoramicView());
    };
    const Focus panoramicSections = [](BaseViewWidget& layout) {
        FocusAt(layout, static_cast<Tovo::Components::PanoramicViewWidget&>(layout).GetSlicesView());
    };
    const char* const none = nullptr;
    const char* const pointToPoint = "measurementsPointToPoint";  // pick mode 7: mesh and volume points
    const char* const guide2D = "measurementsAddGuide2D";         // pick mode 39: points of the screen
    const struct {
        const char* layout;
        const char* focusName;
        Focus focus;
        const char* tool;
        bool enabled;
    } cases[] = {
        {"One view", "3D", glView, none, false},
        {"One view", "3D", glView, pointToPoint, true},
        {"One view", "3D", glView, guide2D, true},
        {"Four views", "3D", glView, none, false},
        {"Four views", "3D", glView, pointToPoint, true},
        {"Four views", "3D", glView, guide2D, true},
        {"Two views", "3D", glView, none, false},
        {"Two views", "3D", glView, guide2D, true},
        {"Occlusion view", "3D", glView, none, false},
        {"Occlusion view", "3D", glView, pointToPoint, true},
        {"DICOM view", "3D", glView, none, false},
        {"DICOM view", "3D", glView, pointToPoint, true},
        {"DICOM view", "axial slice", dicomAxial, none, false},
        {"DICOM view", "axial slice", dicomAxial, pointToPoint, true},
        {"Panoramic view", "3D", glView, none, false},
        {"Panoramic view", "3D", glView, guide2D, true},
        {"Panoramic view", "axial slice", panoramicAxial, none, true},
        {"Panoramic view", "panoramic image", panoramicImage, none, false},
        {"Panoramic view", "panoramic image", panoramicImage, pointToPoint, false},
        {"Panoramic view", "cross-sections", panoramicSections, none, false},
        {"Panoramic view", "cross-sections", panoramicSections, pointToPoint, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + ", " + c.focusName + ", " + (c.tool ? c.tool : "no pick tool"));
        window.GetAction(c.layout)->trigger();
        BaseViewWidget* layout = window.CurrentView();
        ASSERT_NE(layout, nullptr);
        c.focus(*layout);
        if (HasFatalFailure())
            return;
        if (c.tool)
            Tool(c.tool);
        EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return pickPoint->isEnabled() == c.enabled; }))
            << "pick mode " << scene->GetParameters().pickMode;
        if (c.tool) {
            // The tool chosen again leaves its pick mode for the next case.
            Tool(c.tool);
            EXPECT_EQ(scene->GetParameters().pickMode, 0);
        }
    }
}

TEST_F(MainWindowPickPoint, InThePickPointModeALeftClickPicksWhereItIsDrawn)
{
    GLWidget* view = window.CurrentView()->GetFocusedGLWidget();
    ASSERT_NE(view, nullptr);
    tab->GetToolBox()->setCurrentIndex(3);
    Tool("measurementsAddGuide2D");
    ASSERT_EQ(scene->GetParameters().pickMode, 39);
    const std::vector<Tovo::Measurements::GuideLine2D*>& guides = scene->GetGuideLines2D();
    const int w = view->width(), h = view->height();
    const QPoint a(w * 3 / 10, h * 4 / 10), b(w * 6 / 10, h * 7 / 10);

    // In the rotate mode a left click turns the view and picks nothing.
    ASSERT_EQ(view->GetCameraState().viewMode, 1);
    QTest::mouseClick(view, Qt::LeftButton, {}, a);
    EXPECT_TRUE(guides.empty());

    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return pickPoint->isEnabled(); }));
    pickPoint->trigger();
    EXPECT_EQ(view->GetCameraState().viewMode, 6);
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return pickPoint->isChecked(); }));
    QTest::mouseClick(view, Qt::LeftButton, {}, a);
    QTest::mouseClick(view, Qt::LeftButton, {}, b);
    ASSERT_EQ(guides.size(), 1u);
    ASSERT_TRUE(guides[0]->IsComplete());

    // The guide runs through both clicked places on the screen, and not across the corner
    // between them.
    QImage shown;
    Tovo::Test::WaitUntil([&] {
        shown = Tovo::Test::OnScreen(view);
        return GreenNear(shown, (a + b) / 2) && GreenNear(shown, a) && GreenNear(shown, b);
    });
    EXPECT_TRUE(shown.save(Tovo::Test::ScreenshotFolder("tests/zym/PickPoint-screenshots") + "/left-click-guide.png"));
    EXPECT_TRUE(GreenNear(shown, a));
    EXPECT_TRUE(GreenNear(shown, b));
    EXPECT_TRUE(GreenNear(shown, (a + b) / 2));
    EXPECT_FALSE(GreenNear(shown, QPoint(a.x(), b.y())));

    // Each picked point is a step of its own.
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->Undo();
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_FALSE(guides[0]->IsComplete());
    history->Undo();
    EXPECT_TRUE(guides.empty());
}

// A frontal plane picked on the study, then each of the four plane actions of the window: the
// plane moves along its own normal by the action's distance, anteriorly and posteriorly to
// opposite sides, without turning, and Undo puts it back.
TEST_F(MainWindowPickPoint, ThePlaneActionsMoveTheCurrentPlaneAlongItsNormal)
{
    GLWidget* view = window.CurrentView()->GetFocusedGLWidget();
    ASSERT_NE(view, nullptr);
    Tool("measurementsFrontalPlane");
    ASSERT_EQ(scene->GetParameters().pickMode, 13);
    const std::vector<Tovo::Measurements::CustomPlane*>& planes = scene->GetCustomPlanes();
    for (int i = 0; i < 8 && (planes.empty() || !planes.back()->IsDefined()); ++i)
        QTest::mouseClick(view, Qt::RightButton, {}, view->rect().center() + QPoint(12 * i, 7 * i));
    ASSERT_FALSE(planes.empty());
    ASSERT_TRUE(planes.back()->IsDefined());
    ASSERT_EQ(scene->GetCurrentCustomPlane(), planes.back());
    const Tovo::Math::Plane start = planes.back()->GetPlane();
    const Tovo::Math::Point origin(0.0f, 0.0f, 0.0f);
    auto* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    const struct {
        const char* action;
        double distance;
    } cases[] = {
        {"Move current plane anteriorly (+1)", 1.0},
        {"Move current plane anteriorly (+0.1)", 0.1},
        {"Move current plane posteriorly (+1)", -1.0},
        {"Move current plane posteriorly (+0.1)", -0.1},
    };
    double side = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = window.GetAction(c.action);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return action->isEnabled(); }));
        action->trigger();
        const Tovo::Math::Plane moved = planes.back()->GetPlane();
        EXPECT_NEAR(Tovo::Math::Vector(moved.normal).Dot(Tovo::Math::Vector(start.normal)), 1.0f, 1e-5f) << "the plane turned";
        const double shift = start.SignedDistance(origin) - moved.SignedDistance(origin);
        EXPECT_NEAR(std::fabs(shift), std::fabs(c.distance), 1e-3);
        if (side == 0.0)
            side = shift / c.distance;
        EXPECT_GT(shift / c.distance * side, 0.0) << "anteriorly and posteriorly move to the same side";
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        EXPECT_NEAR(planes.back()->GetPlane().SignedDistance(origin), start.SignedDistance(origin), 1e-4);
        EXPECT_FALSE(history->CanUndo()) << "one step";
    }
    EXPECT_NE(side, 0.0);
}

} // namespace PickPointTest
