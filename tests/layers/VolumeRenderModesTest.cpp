// Grabbing clip-box handles with undo, resetting the box, and the render modes that replace the
// user's box by half of the volume (phantom box x +-4, y +-1.5, z +-5 mm).

#include "VolumeTestFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/LayerContainer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VolumeRenderModesTestCases {

using namespace Tovo::Layers;

using Tovo::History::HistoryManager;
using Tovo::Math::BoundingBox;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::ScaledView;


void ExpectBox(const BoundingBox& box, const Point& lo, const Point& hi)
{
    EXPECT_TRUE(box.min == lo) << box.min.ToString().toStdString();
    EXPECT_TRUE(box.max == hi) << box.max.ToString().toStdString();
}

// The phantom with the user's box set and an observer counting the refreshes.
class VolumeRenderModes : public Tovo::Test::PhantomVolumeTest {
protected:
    void SetUp() override
    {
        PhantomVolumeTest::SetUp();
        Tovo::Test::SetClipBox(volume, userLo, userHi);
        volume.AddObserver(&observer);
    }
    HistoryManager* history = HistoryManager::GetInstance();
    Tovo::Test::CountingObserver observer;
    const Point userLo{-1, -1, -2}, userHi{3, 1, 4};
};


TEST_F(VolumeRenderModes, EachModeReplacesTheBoxByItsHalfOfTheVolume)
{
    struct Case {
        int mode;
        Point lo, hi;
    } cases[] = {
        {1, Point(-4, -1.5f, -5), Point(0, 1.5f, 5)},
        {2, Point(0, -1.5f, -5), Point(4, 1.5f, 5)},
        {3, Point(-4, -1.5f, -5), Point(4, 0, 5)},
        {0, Point(-1, -1, -2), Point(3, 1, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        volume.GetParameters().m_nVolumeRenderMode = c.mode;
        volume.ApplyVolumeRenderMode();
        ExpectBox(volume.GetClipBox(), c.lo, c.hi);
        EXPECT_EQ(volume.IsClipBoxSaved(), c.mode != 0);
    }
}

TEST_F(VolumeRenderModes, UserBoxSurvivesModeChangesAndComesBackInModeZero)
{
    for (int mode : {1, 2, 3, 2}) {
        volume.SetVolumeRenderMode(mode, nullptr);
        volume.ApplyVolumeRenderMode();
        volume.ApplyVolumeRenderMode(); // applying twice saves nothing twice
    }
    volume.SetVolumeRenderMode(0, nullptr);
    volume.ApplyVolumeRenderMode();
    ExpectBox(volume.GetClipBox(), userLo, userHi);
    EXPECT_FALSE(volume.IsClipBoxSaved());
}

TEST_F(VolumeRenderModes, ModeChangeIsOneUndoStepAndTheCurrentModeRecordsNothing)
{
    volume.SetVolumeRenderMode(0, nullptr);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(observer.view3d, 0);

    volume.SetVolumeRenderMode(1, nullptr);
    EXPECT_EQ(observer.view3d, 1);
    volume.ApplyVolumeRenderMode();
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(volume.GetParameters().m_nVolumeRenderMode, 0);
    EXPECT_FALSE(history->CanUndo());
    // The next application brings the user's box back.
    volume.ApplyVolumeRenderMode();
    ExpectBox(volume.GetClipBox(), userLo, userHi);

    // With a set, the command goes into the set.
    Tovo::History::HistorySet set;
    volume.SetVolumeRenderMode(2, &set);
    EXPECT_EQ(volume.GetParameters().m_nVolumeRenderMode, 2);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(VolumeRenderModes, GrabbingAHandlePicksTheNearestAndIsOneUndoStep)
{
    // Looking down z (view z away from the viewer), handles 4 (z -5) and 5 (z +5) of the half box
    // both lie under its centre; handle 4 is nearer.
    const Matrix view = ScaledView(Matrix(), 0.1);
    volume.SetVolumeRenderMode(3, nullptr);
    volume.ApplyVolumeRenderMode(); // box: the half at -y, the user's box kept aside
    history->ClearHistory();
    const BoundingBox half = volume.GetClipBox();
    const Point centre = half.GetCenter();
    const int controlsBefore = observer.controls;

    volume.PickClipBoxFace(centre.x * 0.1f, centre.y * 0.1f, view, 1.0f);
    EXPECT_EQ(volume.GetClipBoxDragFace(), 4);
    EXPECT_EQ(volume.GetParameters().m_nVolumeRenderMode, 0);
    EXPECT_FALSE(volume.IsClipBoxSaved());
    EXPECT_EQ(observer.controls, controlsBefore + 1);
    // The half box is now the user's box: applying mode 0 keeps it.
    volume.ApplyVolumeRenderMode();
    ExpectBox(volume.GetClipBox(), half.min, half.max);

    // A drag, then one undo brings back box, saved flag and mode together.
    volume.DragClipBoxFace(centre.x * 0.1f, centre.y * 0.1f - 0.05f, view);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(volume.GetParameters().m_nVolumeRenderMode, 3);
    EXPECT_TRUE(volume.IsClipBoxSaved());
    ExpectBox(volume.GetClipBox(), half.min, half.max);
    volume.SetVolumeRenderMode(0, nullptr);
    volume.ApplyVolumeRenderMode();
    ExpectBox(volume.GetClipBox(), userLo, userHi);
}

TEST_F(VolumeRenderModes, MissingEveryHandleRecordsNothing)
{
    const Matrix view = ScaledView(Matrix(), 0.1);
    volume.SetClipBoxDragFace(2);
    volume.PickClipBoxFace(0.9f, 0.9f, view, 1.0f);
    EXPECT_EQ(volume.GetClipBoxDragFace(), 6);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(observer.controls, 0);
}

TEST_F(VolumeRenderModes, ResetMakesTheWholeVolumeAndRecordsTheBoxIntoAGivenSet)
{
    volume.SetVolumeRenderMode(1, nullptr);
    volume.ApplyVolumeRenderMode();
    auto* set = new Tovo::History::HistorySet();
    volume.ResetClipBox(set);
    ExpectBox(volume.GetClipBox(), Point(-4, -1.5f, -5), Point(4, 1.5f, 5));
    EXPECT_EQ(volume.GetParameters().m_nVolumeRenderMode, 0);
    EXPECT_FALSE(volume.IsClipBoxSaved());
    history->PushSet(set);
    history->Undo();
    // The box and its saved flag come back (the mode is not part of this step).
    ExpectBox(volume.GetClipBox(), Point(-4, -1.5f, -5), Point(0, 1.5f, 5));
    EXPECT_TRUE(volume.IsClipBoxSaved());
}

TEST_F(VolumeRenderModes, ProgramWindowUniformsFollowTheVolumeWindow)
{
    const float m = volume.GetMinValue(), M = volume.GetMaxValue();
    const float span = M - m;
    struct Case {
        const char* what;
        std::uint16_t low, high;
        LayerContainer::VolumeProgram program;
        float minValue, maxValue;
    } cases[] = {
        {"whole range, MIP", 0, 65535, LayerContainer::ProgramNormalMIP, 0.0f, 1.0f},
        {"whole range, normal", 0, 65535, LayerContainer::ProgramNormal, 0.0f, 1.0f},
        {"whole range, low drops the lowest value", 0, 65535, LayerContainer::ProgramLow, 1.0f / span, 1.0f},
        {"narrow window", std::uint16_t(m + 300), std::uint16_t(M - 600), LayerContainer::ProgramNormal,
         300.0f / span, 1.0f - 600.0f / span},
        {"narrow window, low", std::uint16_t(m + 300), std::uint16_t(M - 600), LayerContainer::ProgramLow,
         300.0f / span, 1.0f - 600.0f / span},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        volume.SetVolumeRange(c.low, c.high);
        float lo = -1, hi = -1;
        volume.GetVolumeWindowUniforms(c.program, lo, hi);
        EXPECT_NEAR(lo, c.minValue, 1e-6f);
        EXPECT_NEAR(hi, c.maxValue, 1e-6f);
    }
}

TEST(VolumeWindowUniforms, UnscannedVolumeGivesFiniteValues)
{
    // Before the value range is scanned, lowest and highest are both 0.
    LayerContainer volume;
    float lo = -1, hi = -1;
    volume.GetVolumeWindowUniforms(LayerContainer::ProgramNormal, lo, hi);
    EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi));
}

}  // namespace VolumeRenderModesTestCases
