// Value range, display windows and slice parameters of the volume.

#include "VolumePhantom.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerFilterFill.h"

#include <gtest/gtest.h>

namespace LayerRangesTestCases {

using namespace Tovo::Layers;

using Tovo::History::HistoryManager;


// Gives each test an empty history, before and after, because the manager is shared by all of
// them.
class VolumeRanges : public testing::Test {
protected:
    void SetUp() override { history->ClearHistory(); }
    void TearDown() override { history->ClearHistory(); }
    // Counts the steps by undoing them, so the volume is back in its earliest recorded state
    // afterwards. The tests use this to check the restored values; call it only when the current
    // values are no longer needed.
    int UndoSteps()
    {
        int steps = 0;
        while (history->CanUndo()) {
            history->Undo();
            ++steps;
        }
        return steps;
    }
    HistoryManager* history = HistoryManager::GetInstance();
};

// Rebuilds the volume as three 4 x 4 layers with one constant value. The value range of the volume
// is left for the caller to update.
void FillVolume(LayerContainer& volume, std::uint16_t value)
{
    volume.Clear();
    LayerFilterFill fill;
    fill.SetValue(value);
    for (int i = 0; i < 3; ++i) {
        Layer* layer = volume.AddLayer();
        layer->Allocate(4, 4, 16);
        fill.Apply(*layer);
    }
}


TEST_F(VolumeRanges, FlatVolumeGetsANonEmptyRange)
{
    // A flat volume would have equal ends and a width of 0. The low end gives way by one, as in
    // 999..1000; at 0 there is no room below, so the high end moves to 1 instead.
    const struct { std::uint16_t value, lo, hi; } cases[] = {{1000, 999, 1000}, {0, 0, 1}, {65535, 65534, 65535}};
    for (const auto& t : cases) {
        LayerContainer volume;
        FillVolume(volume, t.value);
        volume.UpdateValueRange();
        EXPECT_EQ(volume.GetMinValue(), t.lo) << t.value;
        EXPECT_EQ(volume.GetMaxValue(), t.hi) << t.value;
    }
}

TEST_F(VolumeRanges, InitDisplayRangesTakesArgumentsValueRangeOrSettings)
{
    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    // The settings are shared with other tests and are put back at the end. The checks use EXPECT,
    // which carries on after a failure, so the restoring line is still reached.
    const auto saved = std::make_tuple(settings.imageRangeStart, settings.imageRangeEnd,
                                       settings.volumeRangeStart, settings.volumeRangeEnd);
    settings.imageRangeStart = -1000;
    settings.imageRangeEnd = 3000;
    settings.volumeRangeStart = -200;
    settings.volumeRangeEnd = 1500;
    LayerContainer volume;
    Tovo::Test::MakePhantom(volume, 4, 4, 2, 1, 1, 1);
    // A pair of 0xFFFF means "not given", and the last argument false then chooses the settings.
    // They are stored as signed values with an offset of 32768: -1000 becomes 31768 and 3000
    // becomes 35768.
    volume.InitDisplayRanges(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, false);
    // A reference, so it also shows the values set by the second call below.
    const auto& p = volume.GetParameters();
    EXPECT_EQ(p.m_nImageRangeLow, 31768);
    EXPECT_EQ(p.m_nImageRangeHigh, 35768);
    EXPECT_EQ(p.m_nVolumeRangeLow, 32568);
    EXPECT_EQ(p.m_nVolumeRangeHigh, 34268);
    // The image pair is not given and takes the value range because of true. In the volume pair
    // the low end is given, so both are used as they stand and 0xFFFF is a real upper end.
    volume.InitDisplayRanges(0xFFFF, 0xFFFF, 100, 0xFFFF, true);
    EXPECT_EQ(p.m_nImageRangeLow, volume.GetMinValue());
    EXPECT_EQ(p.m_nImageRangeHigh, volume.GetMaxValue());
    EXPECT_EQ(p.m_nVolumeRangeLow, 100);
    EXPECT_EQ(p.m_nVolumeRangeHigh, 0xFFFF);
    // The clip box is reset to the centred volume: half of 4, 4 and 2 voxels of size 1.
    EXPECT_EQ(volume.GetClipBox().max, Tovo::Math::Point(2, 2, 1));
    std::tie(settings.imageRangeStart, settings.imageRangeEnd, settings.volumeRangeStart,
             settings.volumeRangeEnd) = saved;
}

TEST_F(VolumeRanges, RepeatedWindowChangesMergeUntilAnotherEdit)
{
    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    const int savedStart = settings.volumeRangeStart;
    LayerContainer volume;
    // Ten changes in a row, as when a slider is dragged, merge into one undo step, while the
    // settings follow to the last value, 110.
    for (int i = 1; i <= 10; ++i)
        volume.SetVolumeRange(static_cast<std::uint16_t>(100 + i), 4000);
    EXPECT_EQ(settings.volumeRangeStart, 110 - 32768);
    // A different edit ends the merging, so the two range changes after it form a step of their
    // own: three steps in all.
    volume.SetSliceThickness(3.0f);
    volume.SetVolumeRange(500, 4000);
    volume.SetVolumeRange(600, 4000);
    EXPECT_EQ(UndoSteps(), 3);
    // Undoing the merged step returns to the value before the first of the ten changes, the
    // default 0.
    EXPECT_EQ(volume.GetParameters().m_nVolumeRangeLow, 0);
    // Equal values record nothing.
    volume.SetImageRange(0, 4095);
    EXPECT_FALSE(history->CanUndo());
    settings.volumeRangeStart = savedStart;
}

TEST_F(VolumeRanges, CurrentPanoramicSliceIsClampedToTheCurve)
{
    LayerContainer volume;
    // The curve is 20 long and the default slice step is 1, which gives the slices 0 to 19.
    volume.GetParameters().m_Curves.m_vecPoints[0] = {{0, 0, 0}, {20, 0, 0}};
    // -5 is clamped to 0, which is already current, so nothing is recorded and the returned id is
    // 0.
    EXPECT_EQ(volume.SetCurrentPanoramicSlice(-5, true), 0u);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_NE(volume.SetCurrentPanoramicSlice(1000, true), 0u);
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 19);
    // With false the slice changes without an undo step, and the id is 0 although the value is
    // new.
    EXPECT_EQ(volume.SetCurrentPanoramicSlice(3, false), 0u);
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 3);
    // A zero slice step cannot overflow the index.
    volume.GetParameters().m_fSliceStep = 0.0f;
    volume.SetCurrentPanoramicSlice(1000, false);
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 0);
}

// -1 leaves a count as it is: the second call keeps the 3 columns and sets mode 2 and 4 rows. The
// two calls do not merge, so they undo separately.
TEST_F(VolumeRanges, LayoutKeepsCountsGivenAsMinusOne)
{
    LayerContainer volume;
    volume.SetPanoramicSlicesLayout(1, 3, 2);
    volume.SetPanoramicSlicesLayout(2, -1, 4);
    const auto& p = volume.GetParameters();
    EXPECT_EQ(p.m_nSlicesMode, 2);
    EXPECT_EQ(p.m_nSlicesColumns, 3);
    EXPECT_EQ(p.m_nSlicesRows, 4);
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(p.m_nSlicesColumns, 1);
}

TEST_F(VolumeRanges, SlicePositionRotationAndSizeRecordAsAsked)
{
    LayerContainer volume;
    // Position 0 is the current one; an id of 0 says that no step was recorded.
    EXPECT_EQ(volume.SetImplantSlicePosition(0, true), 0u);
    const std::uint32_t id = volume.SetImplantSlicePosition(4, true);
    EXPECT_NE(id, 0u);
    // The returned id lets a caller recognise its own command on top of the history.
    EXPECT_TRUE(history->TopSetHasCommandId(id));
    EXPECT_EQ(volume.SetSlicesRotation(30, false), 0u);
    EXPECT_EQ(volume.GetParameters().m_nSlicesRotation, 30);
    volume.SetMaskBrushSize(2.0f);
    volume.SetPanoramicSliceSize(30.0f, nullptr);
    // Position, brush size and slice size make three steps; the rotation was set with false and
    // adds none.
    EXPECT_EQ(UndoSteps(), 3);
    EXPECT_FLOAT_EQ(volume.GetParameters().m_fMaskBrushSize, 1.0f);
    EXPECT_FLOAT_EQ(volume.GetParameters().m_fSliceSize, 45.0f);
    // The oldest step swaps back the whole block, recorded before the unrecorded rotation.
    EXPECT_EQ(volume.GetParameters().m_nSlicesRotation, 0);
}

TEST_F(VolumeRanges, RemoveCurvePointRecentresTheCurrentSlice)
{
    LayerContainer volume;
    volume.GetParameters().m_Curves.m_vecPoints[0] = {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}};
    // Three points have the indices 0 to 2, so 3 removes nothing and leaves the history empty.
    EXPECT_EQ(volume.RemoveCurvePoint(3), 3);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(volume.RemoveCurvePoint(2), 2);
    // Without the last point the curve is 20 long and has the slices 0 to 19; the middle, rounded
    // down, is 9.
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 9);
    history->Undo();
    EXPECT_EQ(volume.GetParameters().m_Curves.m_vecPoints[0].size(), 3u);
}

}  // namespace LayerRangesTestCases
